import QtQuick
import Qt5Compat.GraphicalEffects
import Korvalune

// The profile's emoji on its gradient disc in the side bar, inside the worn frame (and its glow) if any.
Item {
    id: avatar
    property real size: 64
    property string emoji
    property var colors: []
    property bool hasFrame: false
    property var frameColors: []
    property real glow: 0
    readonly property real ring: Math.max(2, Math.min(4, 0.05 * size))
    readonly property real outer: hasFrame ? size + 4 + 2 * ring : size
    implicitWidth: outer
    implicitHeight: outer

    // Lists of two or three colours, drawn top-left to bottom-right.
    function stop(list, i) {
        if (!list || list.length === 0) return "transparent"
        if (i === 1 && list.length === 2) return Qt.rgba((list[0].r + list[1].r) / 2, (list[0].g + list[1].g) / 2,
                                                         (list[0].b + list[1].b) / 2, (list[0].a + list[1].a) / 2)
        return i === 0 ? list[0] : i === 2 ? list[list.length - 1] : list[1]
    }

    Rectangle {
        id: frameRing
        objectName: "avatarFrame"
        visible: avatar.hasFrame
        anchors.fill: parent
        radius: width / 2
        rotation: -45
        gradient: Gradient {
            GradientStop { position: 0; color: avatar.stop(avatar.frameColors, 0) }
            GradientStop { position: 0.5; color: avatar.stop(avatar.frameColors, 1) }
            GradientStop { position: 1; color: avatar.stop(avatar.frameColors, 2) }
        }
    }
    DropShadow {
        objectName: "avatarGlow"
        visible: avatar.hasFrame && avatar.glow > 0
        anchors.fill: frameRing
        source: frameRing
        transparentBorder: true
        radius: 10 * avatar.glow
        samples: 21
        spread: 0.1
        color: avatar.frameColors.length > 0 ? Qt.rgba(avatar.frameColors[0].r, avatar.frameColors[0].g,
                                                       avatar.frameColors[0].b, 0.5 * avatar.glow) : "transparent"
        z: -1
    }
    Rectangle {
        objectName: "avatarDisc"
        width: avatar.size
        height: avatar.size
        anchors.centerIn: parent
        radius: width / 2
        rotation: -45
        gradient: Gradient {
            GradientStop { position: 0; color: avatar.stop(avatar.colors, 0) }
            GradientStop { position: 1; color: avatar.stop(avatar.colors, 2) }
        }
    }
    Text {
        anchors.centerIn: parent
        text: avatar.emoji
        font.pixelSize: 0.45 * avatar.size
        // Named: the system's fallback would find a black-and-white symbol font first.
        font.family: "Noto Color Emoji"
    }
}
