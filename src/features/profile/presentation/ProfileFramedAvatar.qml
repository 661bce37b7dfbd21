import QtQuick
import Qt5Compat.GraphicalEffects
import Korvalune

// An avatar disc (gradient and emoji) in its level-frame ring; the ring glows in its first colour
// with the frame's glow strength.
Item {
    id: avatar
    property real size: 96
    property string emoji
    property var colors: []
    property bool hasFrame: false
    property var frameColors: []
    property real glow: 0
    readonly property real ring: Math.max(3, 0.06 * size)
    implicitWidth: size + (hasFrame ? 2 * ring + 4 : 0)
    implicitHeight: implicitWidth

    function stop(list, last) {
        if (!list || list.length === 0) return "transparent"
        return last ? list[list.length - 1] : list[0]
    }
    function middle(list) {
        if (!list || list.length === 0) return "transparent"
        if (list.length >= 3) return list[1]
        return Qt.rgba((list[0].r + list[list.length - 1].r) / 2, (list[0].g + list[list.length - 1].g) / 2,
                       (list[0].b + list[list.length - 1].b) / 2, (list[0].a + list[list.length - 1].a) / 2)
    }

    DropShadow {
        objectName: "frameGlow"
        visible: avatar.hasFrame && avatar.glow > 0
        anchors.fill: ringShape
        source: ringShape
        transparentBorder: true
        radius: 6 + 14 * avatar.glow
        samples: 33
        spread: 0.2
        color: avatar.frameColors.length > 0 ? Qt.rgba(avatar.frameColors[0].r, avatar.frameColors[0].g,
                                                       avatar.frameColors[0].b, 0.3 + 0.5 * avatar.glow) : "transparent"
    }
    Rectangle {
        id: ringShape
        objectName: "frameRing"
        visible: avatar.hasFrame
        anchors.fill: parent
        radius: width / 2
        rotation: -45
        gradient: Gradient {
            GradientStop { position: 0; color: avatar.stop(avatar.frameColors, false) }
            GradientStop { position: 0.5; color: avatar.middle(avatar.frameColors) }
            GradientStop { position: 1; color: avatar.stop(avatar.frameColors, true) }
        }
    }
    Rectangle {
        width: avatar.size
        height: avatar.size
        anchors.centerIn: parent
        radius: width / 2
        rotation: -45
        gradient: Gradient {
            GradientStop { position: 0; color: avatar.stop(avatar.colors, false) }
            GradientStop { position: 1; color: avatar.stop(avatar.colors, true) }
        }
    }
    Text {
        anchors.centerIn: parent
        text: avatar.emoji
        textFormat: Text.PlainText
        font.pixelSize: 0.46 * avatar.size
        // Named: the system's fallback would find a black-and-white symbol font first.
        font.family: "Noto Color Emoji"
    }
}
