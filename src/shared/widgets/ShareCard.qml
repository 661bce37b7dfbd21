pragma ComponentBehavior: Bound

import QtQuick
import Qt5Compat.GraphicalEffects
import Korvalune

// The player card that is shared as a picture (400 x 560): class colours, avatar, level bar, streak and
// trophies, and the product's name and web host. Names are drawn as plain text.
Item {
    id: card
    objectName: "shareCard"
    property string name
    property string className
    property string rankName
    property string classIcon
    property var classColors: ["#4A9EFF"]
    property int levelNumber: 1
    property int xpInLevel: 0
    property int xpPerLevel: 300
    property int streakCount: 0
    property int trophiesUnlocked: 0
    property int trophiesTotal: 0
    property string emoji: "🎬"
    property var avatarColors: ["#8B5CF6", "#3B82F6"]
    property string webHost

    readonly property var brandColors: ["#4A9EFF", "#8B5CF6"]
    function firstOf(colors) { return colors && colors.length > 0 ? colors[0] : "#4A9EFF" }
    function withAlpha(c, a) { const q = Qt.color(c); return Qt.rgba(q.r, q.g, q.b, a) }

    width: 400
    height: 560
    clip: true

    // A circle lit from its centre with the first colour, fading out at its rim.
    component CardBackground: Item {
        property var colors: []
        Rectangle {
            objectName: "shareCardBackground"
            anchors.fill: parent
            radius: 24
            color: AppColors.background
            border.width: 2
            border.color: "transparent"
        }
        Rectangle {
            anchors.fill: parent
            radius: 24
            color: "transparent"
            border.width: 1.5
            border.color: card.withAlpha(card.firstOf(parent.colors), 0.6)
        }
    }

    component HeaderRow: Row {
        id: header
        spacing: 16
        Item {
            width: 72
            height: 72
            RectangularGlow {
                anchors.fill: avatarDisc
                glowRadius: 16
                spread: 0.2
                cornerRadius: 36 + glowRadius
                color: card.withAlpha(card.firstOf(card.avatarColors), 0.5)
            }
            GradientRoundedRect {
                id: avatarDisc
                anchors.fill: parent
                radius: 36
                colors: card.avatarColors
            }
            Text {
                anchors.centerIn: parent
                text: card.emoji
                font.pixelSize: 36
                // Named: the system's fallback would find a black-and-white symbol font first.
                font.family: "Noto Color Emoji"
                textFormat: Text.PlainText
            }
        }
        Column {
            width: header.width - 72 - header.spacing
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6
            Text {
                objectName: "shareCardName"
                horizontalAlignment: Text.AlignLeft
                width: parent.width
                text: card.name
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.family: AppTextStyles.fontFamily
                font.pixelSize: 22
                font.weight: 800
                color: AppColors.textPrimary
            }
            Item {
                width: Math.min(parent.width, badgeRow.implicitWidth + 20)
                height: badgeRow.implicitHeight + 8
                GradientRoundedRect { anchors.fill: parent; radius: 20; diagonal: false; colors: card.classColors }
                Row {
                    id: badgeRow
                    anchors.centerIn: parent
                    spacing: 6
                    Text {
                        text: card.classIcon
                        font.family: "Font Awesome 6 Free"
                        font.weight: Font.Black
                        font.pixelSize: 12
                        color: Qt.rgba(1, 1, 1, 0.9)
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Text {
                        objectName: "shareCardBadge"
                        text: card.rankName + " " + card.className
                        textFormat: Text.PlainText
                        font.family: AppTextStyles.fontFamily
                        font.pixelSize: 12
                        font.weight: 700
                        color: "white"
                    }
                }
            }
        }
    }

    component LevelBar: Column {
        id: bar
        spacing: 8
        readonly property real fraction: Math.max(0, Math.min(1, card.xpInLevel / 300))
        Item {
            width: bar.width
            height: Math.max(levelText.implicitHeight, xpText.implicitHeight)
            GradientText {
                id: levelText
                text: "Level " + card.levelNumber
                font.family: AppTextStyles.fontFamily
                font.pixelSize: 18
                font.weight: 800
            }
            Text {
                id: xpText
                objectName: "shareCardXp"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: card.xpInLevel + " / " + card.xpPerLevel + " XP"
                font.family: AppTextStyles.fontFamily
                font.pixelSize: 12
                color: AppColors.textSecondary
            }
        }
        Rectangle {
            objectName: "shareCardLevelTrack"
            width: bar.width
            height: 8
            radius: 4
            color: AppColors.surfaceVariant
            RectangularGlow {
                anchors.fill: fill
                visible: fill.width > 0
                glowRadius: 8
                spread: 0.1
                cornerRadius: 4 + glowRadius
                color: Qt.rgba(0x4A / 255, 0x9E / 255, 1, 0.5)
            }
            GradientRoundedRect {
                id: fill
                objectName: "shareCardLevelFill"
                width: parent.width * bar.fraction
                height: 8
                radius: 4
                diagonal: false
                colors: card.brandColors
            }
        }
    }

    component StatChip: Rectangle {
        id: chip
        property string emoji
        property string value
        property string label
        property color tone
        height: 96
        radius: 16
        color: AppColors.surfaceVariant
        border.width: 1
        border.color: card.withAlpha(tone, 0.3)
        RectangularGlow {
            z: -1
            anchors.fill: parent
            glowRadius: 12
            spread: 0.1
            cornerRadius: 16 + glowRadius
            color: card.withAlpha(chip.tone, 0.1)
        }
        Column {
            anchors.left: parent.left
            anchors.leftMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            Text { text: chip.emoji; font.pixelSize: 22; font.family: "Noto Color Emoji" }
            Item { width: 1; height: 4 }
            Text {
                objectName: "shareCardChipValue"
                text: chip.value
                font.family: AppTextStyles.fontFamily
                font.pixelSize: 20
                font.weight: 800
                color: AppColors.textPrimary
            }
            Text {
                text: chip.label
                font.family: AppTextStyles.fontFamily
                font.pixelSize: 11
                color: AppColors.textSecondary
            }
        }
    }

    component BrandingRow: Item {
        height: 56
        Column {
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            GradientText {
                text: "Korvalune"
                font.family: AppTextStyles.fontFamily
                font.pixelSize: 20
                font.weight: 900
                font.letterSpacing: 1.2
            }
            Text {
                visible: card.webHost.length > 0
                text: card.webHost
                textFormat: Text.PlainText
                font.family: AppTextStyles.fontFamily
                font.pixelSize: 11
                color: AppColors.textSecondary
            }
        }
        Rectangle {
            anchors.right: parent.right
            width: 56
            height: 56
            radius: 8
            color: AppColors.surfaceVariant
            border.width: 1
            border.color: Qt.rgba(0x4A / 255, 0x9E / 255, 1, 0.4)
            MaterialIcon { anchors.centerIn: parent; name: "qr_code_2"; size: 36; color: AppColors.textSecondary }
        }
    }

    CardBackground { anchors.fill: parent; colors: card.classColors }

    Column {
        anchors.fill: parent
        anchors.margins: 28
        spacing: 0
        HeaderRow { width: parent.width }
        Item { width: 1; height: 24 }
        LevelBar { width: parent.width }
        Item { width: 1; height: 24 }
        Row {
            width: parent.width
            spacing: 12
            StatChip {
                width: (parent.width - 12) / 2
                emoji: "🔥"; value: card.streakCount + " days"; label: "Streak"; tone: "#FF6B35"
            }
            StatChip {
                width: (parent.width - 12) / 2
                emoji: "🏆"; value: card.trophiesUnlocked + "/" + card.trophiesTotal; label: "Trophies"; tone: "#FFD700"
            }
        }
    }
    BrandingRow {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 28
    }

    ShareCardGlowCircle { tone: card.firstOf(card.classColors); size: 200; x: card.width - size + 40; y: -40 }
    ShareCardGlowCircle { tone: "#8B5CF6"; size: 160; x: -40; y: card.height - size + 60 }
}
