import QtQuick
import Qt5Compat.GraphicalEffects
import Korvalune

// The round badge of an achievement: a question mark when secret, its glyph dimmed when locked, and its
// glyph in white on its gradient, with a soft glow, when unlocked.
Item {
    id: icon
    property var achievement
    property real size: 40
    property bool locked: true
    property bool secret: false
    // The unlocked look's colours (the list model gives them).
    property var colors: []
    readonly property color tone: achievement ? achievement.color : "#4A9EFF"

    width: size
    height: size

    RectangularGlow {
        anchors.fill: disc
        visible: !icon.locked
        glowRadius: icon.size * 0.2
        spread: 0.1
        cornerRadius: icon.size / 2 + glowRadius
        color: AppColors.withAlpha(icon.tone, 0.4)
    }
    Rectangle {
        anchors.fill: parent
        radius: width / 2
        visible: icon.locked
        color: AppColors.surfaceVariant
    }
    GradientRoundedRect {
        id: disc
        objectName: "achievementIconDisc"
        anchors.fill: parent
        radius: width / 2
        visible: !icon.locked
        colors: icon.colors
    }
    Text {
        objectName: "achievementIconGlyph"
        anchors.centerIn: parent
        text: icon.secret ? "?" : icon.achievement ? icon.achievement.glyph : ""
        font.family: !icon.secret && icon.achievement && icon.achievement.glyphStyle === "brands"
                     ? "Font Awesome 6 Brands" : "Font Awesome 6 Free"
        font.weight: icon.secret || (icon.achievement && icon.achievement.glyphStyle === "solid") ? Font.Black : Font.Normal
        font.pixelSize: icon.size * 0.48
        color: !icon.locked ? "white" : AppColors.withAlpha(AppColors.textSecondary, icon.secret ? 0.5 : 0.4)
    }
}
