import QtQuick
import QtQuick.Controls
import Korvalune

// The cast button of the player's bottom bar: while connected it sends the playing stream (each press
// once); otherwise it opens the device picker. Connecting sends nothing by itself.
TvFocusIconButton {
    id: root
    objectName: "playerCastButton"

    // As the player was opened with it (stored form: the service resolves it).
    property string streamUrl
    property bool isLive
    // Tests give their own controller.
    property CastController cast: ownCast

    CastController { id: ownCast }

    iconName: cast.connected ? "cast_connected" : "cast"
    iconColor: cast.connected ? AppColors.primary : Qt.rgba(1, 1, 1, 0.7)
    tooltip: cast.connected ? S.castConnected : S.castDisconnected

    onClicked: {
        if (cast.connected) {
            cast.sendStream(streamUrl, isLive)
            return
        }
        const picker = pickerComponent.createObject(root.Overlay.overlay, { cast: root.cast })
        picker.closed.connect(() => picker.destroy())
        picker.open()
    }

    Component {
        id: pickerComponent
        CastDevicePicker {
            onConnectedTo: (name) => snack.show("Connecté à " + name)
        }
    }

    Popup {
        id: snack
        objectName: "castSnack"
        property string message
        function show(text) { message = text; open(); hide.restart() }
        parent: root.Overlay.overlay
        x: parent ? (parent.width - width) / 2 : 0
        y: parent ? parent.height - height - 24 : 0
        width: parent ? Math.min(parent.width - 32, 480) : 320
        closePolicy: Popup.NoAutoClose
        focus: false
        padding: 12
        background: Rectangle { radius: 8; color: "#4CAF50" }
        contentItem: Text {
            text: snack.message
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: "white"
            font.family: AppTextStyles.bodyMedium.font.family
            font.pixelSize: 14
        }
        Timer { id: hide; interval: 4000; onTriggered: snack.close() }
    }
}
