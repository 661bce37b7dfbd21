import QtQuick
import Qt5Compat.GraphicalEffects
import Korvalune

// The card of one unlocked achievement, shared as a picture (400 x 560). It keeps its dark look in every
// theme. Titles and descriptions are drawn as plain text.
Item {
    id: card
    objectName: "achievementShareCard"
    property var achievement
    property var cardColors: ["#4A9EFF", "#804A9EFF"]
    property string categoryLabel
    property string categoryIcon
    property string webHost
    readonly property color first: cardColors && cardColors.length > 0 ? cardColors[0] : "#4A9EFF"
    function withAlpha(c, a) { const q = Qt.color(c); return Qt.rgba(q.r, q.g, q.b, a) }

    width: 400
    height: 560
    clip: true

    // The card stays dark even where its gradient fades to a faint tint.
    Rectangle {
        anchors.fill: parent
        radius: 24
        color: "#0A0A0F"
    }
    GradientRoundedRect {
        objectName: "achievementCardBackground"
        anchors.fill: parent
        radius: 24
        colors: ["#0A0A0F", card.withAlpha(card.first, 0.12)]
        borderWidth: 1.5
        borderColor: card.withAlpha(card.first, 0.5)
    }
    ShareCardGlowCircle { tone: card.first; size: 220; x: card.width - size + 50; y: -50 }
    ShareCardGlowCircle { tone: "#8B5CF6"; size: 160; x: -40; y: card.height - size + 60 }

    Item {
        anchors.fill: parent
        anchors.margins: 28

        Item {
            id: topRow
            width: parent.width
            height: 40
            GradientRoundedRect {
                id: logoDisc
                width: 40; height: 40; radius: 20
                diagonal: false
                colors: ["#4A9EFF", "#8B5CF6"]
                Text { anchors.centerIn: parent; text: "🎮"; font.pixelSize: 20; font.family: "Noto Color Emoji" }
            }
            Text {
                anchors.left: logoDisc.right
                anchors.leftMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                text: "Korvalune"
                font.family: AppTextStyles.fontFamily
                font.pixelSize: 15
                font.weight: 700
                color: "white"
            }
            Item {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: unlockedText.implicitWidth + 20
                height: unlockedText.implicitHeight + 8
                GradientRoundedRect { anchors.fill: parent; radius: 20; diagonal: false; colors: card.cardColors }
                Text {
                    id: unlockedText
                    anchors.centerIn: parent
                    text: "🏆 Débloqué"
                    font.family: AppTextStyles.fontFamily
                    font.pixelSize: 11
                    font.weight: 700
                    color: "white"
                }
            }
        }

        Column {
            anchors.centerIn: parent
            width: parent.width
            spacing: 0
            Item {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 120
                height: 120
                RectangularGlow {
                    anchors.fill: badge
                    glowRadius: 40
                    spread: 0.2
                    cornerRadius: 60 + glowRadius
                    color: card.withAlpha(card.first, 0.5)
                }
                GradientRoundedRect { id: badge; anchors.fill: parent; radius: 60; colors: card.cardColors }
                Text {
                    anchors.centerIn: parent
                    text: card.achievement ? card.achievement.glyph : ""
                    font.family: card.achievement && card.achievement.glyphStyle === "brands" ? "Font Awesome 6 Brands" : "Font Awesome 6 Free"
                    font.weight: card.achievement && card.achievement.glyphStyle === "solid" ? Font.Black : Font.Normal
                    font.pixelSize: 56
                    color: "white"
                }
            }
            Item { width: 1; height: 24 }
            GradientText {
                objectName: "achievementCardTitle"
                width: parent.width
                text: card.achievement ? card.achievement.title : ""
                colors: card.cardColors
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font.family: AppTextStyles.fontFamily
                font.pixelSize: 26
                font.weight: 900
            }
            Item { width: 1; height: 10 }
            Text {
                width: parent.width
                text: card.achievement ? card.achievement.description : ""
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font.family: AppTextStyles.fontFamily
                font.pixelSize: 13
                color: "#B0B0C0"
            }
            Item { width: 1; height: 16 }
            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: categoryRow.implicitWidth + 24
                height: categoryRow.implicitHeight + 10
                radius: 20
                color: card.withAlpha(card.first, 0.15)
                border.width: 1
                border.color: card.withAlpha(card.first, 0.3)
                Row {
                    id: categoryRow
                    anchors.centerIn: parent
                    spacing: 6
                    MaterialIcon {
                        name: card.categoryIcon
                        size: 13
                        color: card.first
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Text {
                        text: card.categoryLabel
                        font.family: AppTextStyles.fontFamily
                        font.pixelSize: 12
                        font.weight: 600
                        color: card.first
                    }
                }
            }
        }

        Item {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 52
            Column {
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                GradientText {
                    text: "Korvalune"
                    font.family: AppTextStyles.fontFamily
                    font.pixelSize: 18
                    font.weight: 900
                    font.letterSpacing: 1.2
                }
                Text {
                    visible: card.webHost.length > 0
                    text: card.webHost
                    textFormat: Text.PlainText
                    font.family: AppTextStyles.fontFamily
                    font.pixelSize: 10
                    color: "#B0B0C0"
                }
            }
            Rectangle {
                anchors.right: parent.right
                width: 52
                height: 52
                radius: 8
                color: "#1E1E2E"
                border.width: 1
                border.color: Qt.rgba(0x4A / 255, 0x9E / 255, 1, 0.4)
                MaterialIcon { anchors.centerIn: parent; name: "qr_code_2"; size: 32; color: "#B0B0C0" }
            }
        }
    }
}
