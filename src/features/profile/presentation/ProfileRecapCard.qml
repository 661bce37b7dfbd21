import QtQuick
import QtQuick.Layouts
import Qt5Compat.GraphicalEffects
import Korvalune

// The streaming recap of the profile card screen, 364 px wide: avatar in its frame, name, title and eight
// figures on a dark panel that keeps its colours in every theme. Names are drawn as plain text.
Item {
    id: card
    objectName: "profileRecapCard"
    property ProfileCardController controller

    width: 364
    implicitHeight: outer.height

    component StatBox: Rectangle {
        id: box
        property string icon
        property bool regular: false
        property string value
        property string label
        property color tone
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        implicitHeight: boxColumn.implicitHeight + 24
        radius: 12
        color: AppColors.withAlpha(tone, 0.08)
        border.width: 1
        border.color: AppColors.withAlpha(tone, 0.15)
        Column {
            id: boxColumn
            anchors.centerIn: parent
            width: parent.width - 8
            spacing: 0
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: box.icon
                font.family: "Font Awesome 6 Free"
                font.weight: box.regular ? Font.Normal : Font.Black
                font.pixelSize: 18
                color: box.tone
            }
            Item { width: 1; height: 8 }
            Text {
                objectName: "statValue"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: box.value
                elide: Text.ElideRight
                font.family: AppTextStyles.titleMedium.family
                font.pixelSize: 16
                font.weight: Font.Bold
                color: box.tone
            }
            Item { width: 1; height: 2 }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: box.label
                elide: Text.ElideRight
                font.family: AppTextStyles.bodySmall.family
                font.pixelSize: 10
                color: "#A0A0B8"
            }
        }
    }

    // The avatar disc: the frame's colours as a 3 px ring, its glow, and the avatar's gradient and emoji.
    component RecapAvatar: Item {
        id: avatar
        property ProfileCardController controller
        width: 100
        height: 100
        RectangularGlow {
            objectName: "avatarFrameGlow"
            anchors.fill: ring
            visible: avatar.controller && avatar.controller.frameGlowAlpha > 0
            glowRadius: 20
            spread: 0.2
            cornerRadius: 50 + glowRadius
            color: avatar.controller && avatar.controller.frameColors.length > 0
                   ? AppColors.withAlpha(avatar.controller.frameColors[0], avatar.controller.frameGlowAlpha) : "transparent"
        }
        GradientRoundedRect {
            id: ring
            objectName: "avatarFrameRing"
            anchors.fill: parent
            radius: 50
            diagonal: false
            colors: avatar.controller ? avatar.controller.frameColors : []
        }
        GradientRoundedRect {
            anchors.fill: parent
            anchors.margins: 3
            radius: width / 2
            colors: avatar.controller ? avatar.controller.avatarColors : []
        }
        Text {
            objectName: "avatarEmoji"
            anchors.centerIn: parent
            text: avatar.controller ? avatar.controller.avatarEmoji : ""
            textFormat: Text.PlainText
            font.pixelSize: 40
            // Named: the system's fallback would find a black-and-white symbol font first.
            font.family: "Noto Color Emoji"
        }
    }

    GradientRoundedRect {
        id: outer
        width: 364
        height: panel.height + 4
        radius: 22
        colors: ["#4A9EFF", "#8B5CF6", "#4A9EFF"]
    }
    RectangularGlow {
        anchors.fill: panel
        glowRadius: 30
        spread: 0.15
        cornerRadius: 20 + glowRadius
        color: Qt.rgba(0x8B / 255, 0x5C / 255, 0xF6 / 255, 0.15)
    }
    GradientRoundedRect {
        id: panelFill
        anchors.fill: panel
        radius: 20
        colors: ["#0D0D1A", "#1A1A2E", "#16213E"]
    }
    Item {
        id: panel
        x: 2
        y: 2
        width: 360
        height: content.implicitHeight + 48
        ColumnLayout {
            id: content
            x: 24
            y: 24
            width: parent.width - 48
            spacing: 0
            Row {
                Layout.alignment: Qt.AlignHCenter
                spacing: 8
                MaterialIcon { name: "tv"; size: 16; color: "#4A9EFF"; anchors.verticalCenter: parent.verticalCenter }
                Text {
                    text: "KORVALUNE"
                    font.family: AppTextStyles.titleMedium.family
                    font.pixelSize: 16
                    font.weight: Font.DemiBold
                    font.letterSpacing: 3
                    color: "#4A9EFF"
                }
            }
            Text {
                Layout.topMargin: 4
                Layout.alignment: Qt.AlignHCenter
                text: S.myStreamingRecap
                font.family: AppTextStyles.bodySmall.family
                font.pixelSize: 12
                font.letterSpacing: 1
                color: "#A0A0B8"
            }
            RecapAvatar { controller: card.controller; Layout.topMargin: 24; Layout.alignment: Qt.AlignHCenter }
            Text {
                objectName: "recapName"
                Layout.topMargin: 12
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: card.controller ? card.controller.displayName : ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.family: AppTextStyles.titleLarge.family
                font.pixelSize: 22
                font.weight: Font.DemiBold
                color: "white"
            }
            Rectangle {
                Layout.topMargin: 4
                Layout.alignment: Qt.AlignHCenter
                implicitWidth: titleText.implicitWidth + 20
                implicitHeight: titleText.implicitHeight + 8
                radius: 12
                color: Qt.rgba(0x8B / 255, 0x5C / 255, 0xF6 / 255, 0.2)
                Text {
                    id: titleText
                    objectName: "recapTitle"
                    anchors.centerIn: parent
                    text: card.controller ? card.controller.title : ""
                    textFormat: Text.PlainText
                    font.family: AppTextStyles.bodyMedium.family
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                    color: "#8B5CF6"
                }
            }
            GridLayout {
                Layout.topMargin: 24
                Layout.fillWidth: true
                columns: 2
                columnSpacing: 10
                rowSpacing: 10
                StatBox { objectName: "statWatched"; icon: "\uf017"; regular: true; value: card.controller ? card.controller.hoursText : ""; label: S.watched; tone: "#4A9EFF" }
                StatBox { objectName: "statTrophies"; icon: "\uf091"; value: card.controller ? card.controller.unlockedCount : ""; label: S.trophies; tone: "#FFD700" }
                StatBox { objectName: "statLevel"; icon: "\uf0e7"; value: card.controller ? S.levelShort(card.controller.levelNumber) : ""; label: S.level; tone: "#8B5CF6" }
                StatBox { objectName: "statScore"; icon: "\uf005"; regular: true; value: card.controller ? card.controller.totalScore : ""; label: S.xpScore; tone: "#FFC107" }
                StatBox { objectName: "statContents"; icon: "\uf008"; value: card.controller ? card.controller.contentCount : ""; label: S.moviesWatched; tone: "#4CAF50" }
                StatBox { objectName: "statSeries"; icon: "\uf26c"; value: card.controller ? card.controller.favoriteSeriesCount : ""; label: S.seriesFollowed; tone: "#29B6F6" }
                StatBox { objectName: "statStreak"; icon: "\uf06d"; value: card.controller ? card.controller.streakCount : ""; label: S.streakDays; tone: "#FFB74D" }
                StatBox { objectName: "statChannels"; icon: "\uf004"; regular: true; value: card.controller ? card.controller.favoriteChannelsCount : ""; label: S.favChannels; tone: "#EF5350" }
            }
            Rectangle {
                Layout.topMargin: 20
                Layout.fillWidth: true
                height: 1
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: "transparent" }
                    GradientStop { position: 0.33; color: Qt.rgba(0x4A / 255, 0x9E / 255, 1, 0.3) }
                    GradientStop { position: 0.66; color: Qt.rgba(0x8B / 255, 0x5C / 255, 0xF6 / 255, 0.3) }
                    GradientStop { position: 1; color: "transparent" }
                }
            }
            Text {
                objectName: "recapFooter"
                Layout.topMargin: 14
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                visible: text.length > 0
                text: !card.controller ? ""
                      : card.controller.memberSinceText.length > 0 ? S.memberSince(card.controller.memberSinceText)
                      : card.controller.webHost
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.family: AppTextStyles.bodySmall.family
                font.pixelSize: 10
                font.letterSpacing: 1
                color: Qt.rgba(0xA0 / 255, 0xA0 / 255, 0xB8 / 255, 0.6)
            }
        }
    }
}
