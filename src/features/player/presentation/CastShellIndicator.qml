import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Korvalune

// The shell's sign that a receiver is in use: casting goes on while the user browses, so a slim strip says
// where, and opens the device picker (to disconnect or switch). It is also where the session's events
// (playing, refused streams, a lost receiver) reach the app's snack bar, whichever screen is shown.
Rectangle {
    id: strip
    objectName: "castShellIndicator"

    // Tests give their own controller.
    property CastController cast: ownCast

    CastController { id: ownCast }
    Binding { target: strip.cast; property: "announces"; value: true }
    Connections {
        target: strip.cast
        function onNotice(text, kind) { AppNotice.show(text, kind, 4000) }
    }

    visible: cast.connected
    implicitHeight: visible ? row.implicitHeight + 8 : 0
    color: AppColors.withAlpha(AppColors.primary, 0.18)

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 6
        MaterialIcon { name: "cast_connected"; size: 16; color: AppColors.primary; anchors.verticalCenter: parent.verticalCenter }
        Text {
            objectName: "castShellText"
            anchors.verticalCenter: parent.verticalCenter
            text: S.castConnectedTo(strip.cast.connectedName)
            textFormat: Text.PlainText
            color: AppColors.textPrimary
            font.family: AppTextStyles.bodySmall.family
            font.pixelSize: AppTextStyles.bodySmall.size
            font.weight: Font.DemiBold
        }
    }
    T.AbstractButton {
        objectName: "castShellButton"
        anchors.fill: parent
        focusPolicy: Qt.StrongFocus
        onClicked: {
            const picker = pickerComponent.createObject(strip.Overlay.overlay, { cast: strip.cast })
            picker.closed.connect(() => picker.destroy())
            picker.open()
        }
    }
    Component {
        id: pickerComponent
        CastDevicePicker {}
    }
}
