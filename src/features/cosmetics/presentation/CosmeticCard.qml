pragma ComponentBehavior: Bound

import QtQuick
import Qt5Compat.GraphicalEffects
import Korvalune

// One pet, effect or frame: its icon, name and rarity; veiled with a lock when not owned. An owned
// epic or legendary card glows in its rarity colour; an owned legendary one also shimmers in gold.
FocusableCard {
    id: card
    property string itemId
    property string name
    property string glyph
    property bool glyphRegular: false
    property var colors: []
    property string rarity
    property color rarityColor: "#78909C"
    property string rarityLabel
    property string rarityGlyph
    property bool rarityGlyphRegular: false
    property color glowColor: "transparent"
    property real glowBlur: 0
    property real glowSpread: 0
    property bool owned: false
    property bool equipped: false
    property bool shimmer: false
    // The band's place, 0 to 1; it stays at 0 while the card does not shimmer.
    property real shimmerValue: 0
    readonly property color violet: "#8B5CF6"
    radius: 15

    NumberAnimation {
        id: shimmerAnimation
        target: card
        property: "shimmerValue"
        running: card.shimmer && card.visible
        from: 0
        to: 1
        duration: 2500
        loops: 3 // then at rest: an idle window draws nothing
        onRunningChanged: if (!shimmerAnimation.running) card.shimmerValue = 0
    }

    Item {
        width: card.width
        height: card.height

        DropShadow {
            objectName: "cardGlow"
            visible: card.equipped || (card.owned && card.glowBlur > 0)
            anchors.fill: face
            source: face
            transparentBorder: true
            radius: card.equipped ? 12 : card.glowBlur
            samples: 29
            spread: card.equipped ? 0.05 : 0.02 * card.glowSpread
            color: card.equipped ? Qt.rgba(0x8B / 255, 0x5C / 255, 0xF6 / 255, 0.45) : card.glowColor
        }
        Rectangle {
            id: face
            anchors.fill: parent
            radius: card.radius
            color: card.owned && card.rarity === "legendary"
                   ? Qt.tint(AppColors.surface, Qt.rgba(1, 0.84, 0, 0.08)) : AppColors.surface
            border.width: card.equipped ? 2 : card.owned ? 1.5 : 1
            border.color: card.equipped ? card.violet
                          : Qt.rgba(card.rarityColor.r, card.rarityColor.g, card.rarityColor.b, card.owned ? 0.7 : 0.25)
        }

        Column {
            anchors.centerIn: parent
            width: parent.width - 12
            spacing: 6
            IconCircle {
                objectName: "cardIcon"
                anchors.horizontalCenter: parent.horizontalCenter
                size: 54
                icon: card.glyph
                iconRegular: card.glyphRegular
                colors: card.colors
                isLocked: !card.owned
                rarity: card.rarity
            }
            Text {
                objectName: "cardName"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: card.name
                elide: Text.ElideRight
                maximumLineCount: 2
                wrapMode: Text.Wrap
                font.pixelSize: 12
                font.weight: card.equipped ? Font.Bold : Font.Medium
                color: AppColors.textPrimary
                opacity: card.owned ? 1 : 0.75
            }
            RarityBadge {
                anchors.horizontalCenter: parent.horizontalCenter
                label: card.rarityLabel
                color: card.rarityColor
                isOwned: card.owned
            }
        }

        // The gold band that crosses an owned legendary card, clipped to its rounded corners.
        Item {
            id: shimmerLayer
            objectName: "shimmer"
            anchors.fill: parent
            visible: card.shimmer
            layer.enabled: visible
            layer.effect: OpacityMask {
                maskSource: Rectangle { width: shimmerLayer.width; height: shimmerLayer.height; radius: card.radius }
            }
            Rectangle {
                x: -0.4 * card.width + 1.8 * card.width * card.shimmerValue
                width: 0.4 * card.width
                height: parent.height
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: Qt.rgba(1, 0.84, 0, 0) }
                    GradientStop { position: 0.25; color: Qt.rgba(1, 0.84, 0, 0.06) }
                    GradientStop { position: 0.5; color: Qt.rgba(1, 0.84, 0, 0.12) }
                    GradientStop { position: 0.75; color: Qt.rgba(1, 0.84, 0, 0.06) }
                    GradientStop { position: 1; color: Qt.rgba(1, 0.84, 0, 0) }
                }
            }
        }

        Rectangle {
            objectName: "rarityCorner"
            visible: card.owned
            x: 6
            y: 6
            width: 20
            height: 20
            radius: 6
            color: Qt.rgba(card.rarityColor.r, card.rarityColor.g, card.rarityColor.b, 0.2)
            Text {
                anchors.centerIn: parent
                text: card.rarityGlyph
                font.family: "Font Awesome 6 Free"
                font.weight: card.rarityGlyphRegular ? Font.Normal : Font.Black
                font.pixelSize: 10
                color: card.rarityColor
            }
        }
        Rectangle {
            objectName: "equippedBadge"
            visible: card.equipped
            x: parent.width - width - 6
            y: 6
            width: 20
            height: 20
            radius: 10
            color: card.violet
            Text {
                anchors.centerIn: parent
                text: "\uf00c"
                font.family: "Font Awesome 6 Free"
                font.weight: Font.Black
                font.pixelSize: 10
                color: "white"
            }
        }
        Rectangle {
            objectName: "lockVeil"
            visible: !card.owned
            anchors.fill: parent
            radius: card.radius
            color: Qt.rgba(0, 0, 0, 0.15)
            // In the corner on its own dark disc: it reads in every theme and leaves the icon and the
            // name in view, under a light veil only.
            Rectangle {
                anchors.top: parent.top
                anchors.right: parent.right
                anchors.margins: 6
                width: 28
                height: 28
                radius: 14
                color: Qt.rgba(0, 0, 0, 0.55)
                Text {
                    anchors.centerIn: parent
                    text: "\uf023"
                    font.family: "Font Awesome 6 Free"
                    font.weight: Font.Black
                    font.pixelSize: 13
                    color: Qt.rgba(1, 1, 1, 0.9)
                }
            }
        }
    }
}
