import QtQuick
import Qt5Compat.GraphicalEffects
import Korvalune

// A viewer's round avatar: the preset's gradient from top-left to bottom-right with its emoji, and,
// when `ringWidth` is set, a ring and a soft glow in the accent colour.
Item {
    id: avatar

    property real size: 80
    property real emojiSize: 36
    property string emoji
    property var colors: []
    property bool filled: true
    property color fillColor: AppColors.surfaceVariant
    property real ringWidth: 0
    property color ringColor: "#4A9EFF"
    property real glowOpacity: 0.35
    property real glowRadius: 10
    property int animationDuration: 0
    // Round: a focus frame around the avatar follows its shape.
    readonly property real radius: Math.min(width, height) / 2

    implicitWidth: size
    implicitHeight: size

    function stop(i) {
        if (!colors || colors.length === 0) return fillColor
        return i === 0 ? colors[0] : colors[colors.length - 1]
    }

    Rectangle {
        id: glowSource
        anchors.fill: disc
        radius: width / 2
        color: avatar.ringColor
        visible: false
    }
    DropShadow {
        objectName: "avatarGlow"
        anchors.fill: disc
        source: glowSource
        visible: avatar.ringWidth > 0
        transparentBorder: true
        horizontalOffset: 0
        verticalOffset: 0
        radius: avatar.glowRadius
        samples: 21
        spread: 0.1
        color: Qt.rgba(avatar.ringColor.r, avatar.ringColor.g, avatar.ringColor.b, avatar.glowOpacity)
    }
    Rectangle {
        id: disc
        objectName: "avatarDisc"
        anchors.fill: parent
        radius: width / 2
        color: avatar.fillColor
        Behavior on color { ColorAnimation { duration: avatar.animationDuration } }
        // A vertical gradient turned by 45 degrees runs from the top-left to the bottom-right.
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            rotation: -45
            opacity: avatar.filled ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: avatar.animationDuration } }
            gradient: Gradient {
                GradientStop { position: 0; color: avatar.stop(0) }
                GradientStop { position: 1; color: avatar.stop(1) }
            }
        }
    }
    Rectangle {
        objectName: "avatarRing"
        anchors.fill: parent
        radius: width / 2
        color: "transparent"
        border.width: avatar.ringWidth
        border.color: avatar.ringColor
        visible: avatar.ringWidth > 0
        Behavior on border.color { ColorAnimation { duration: avatar.animationDuration } }
    }
    Text {
        anchors.centerIn: parent
        text: avatar.emoji
        font.pixelSize: avatar.emojiSize
        // Named: the system's fallback would find a black-and-white symbol font first.
        font.family: "Noto Color Emoji"
        textFormat: Text.PlainText
    }
}
