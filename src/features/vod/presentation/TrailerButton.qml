import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Korvalune

// The movie's trailer, beside the play button: takes no space while it is looked up or when the movie
// has none; shows a small ring and is disabled while the player opens, and says when nothing here can
// play or open it.
T.AbstractButton {
    id: button

    property string query
    readonly property alias lookup: lookup
    readonly property color violet: "#8B5CF6"

    visible: lookup.available
    enabled: !lookup.opening
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    implicitHeight: 48
    implicitWidth: content.implicitWidth + 32
    Accessible.name: S.trailer

    onClicked: lookup.play()

    TrailerLookup {
        id: lookup
        query: button.query
        // Said over whatever page is shown by then, for as long as it takes to read.
        onFailed: (message) => AppNotice.show(message, "error", 8000)
    }

    background: Rectangle {
        radius: 12
        color: button.hovered || button.down ? Qt.rgba(0x8B / 255, 0x5C / 255, 0xF6 / 255, 0.12) : "transparent"
        border.width: 1.5
        border.color: button.violet
    }
    contentItem: Item {
        implicitWidth: content.implicitWidth
        implicitHeight: content.implicitHeight
        Row {
            id: content
            anchors.centerIn: parent
            spacing: 8
            MaterialIcon {
                visible: !lookup.opening
                anchors.verticalCenter: parent.verticalCenter
                name: "play_circle_outline"
                size: 20
                color: button.violet
            }
            BusyIndicator {
                visible: lookup.opening
                running: visible
                anchors.verticalCenter: parent.verticalCenter
                width: 20
                height: 20
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: S.trailer
                textFormat: Text.PlainText
                color: button.violet
                font.family: AppTextStyles.bodyMedium.family
                font.pixelSize: 14
                font.weight: Font.DemiBold
            }
        }
    }
}
