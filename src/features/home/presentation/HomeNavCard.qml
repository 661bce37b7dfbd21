import QtQuick
import Korvalune

// A navigation card of the home screen: a box tinted with its colour, icon and label in that colour.
// It replaces the current page of the shell with its route.
FocusableCard {
    id: card

    property string icon
    property string label
    property color tint
    property string route

    enlargeOnFocus: false
    radius: 14
    onActivated: AppRouter.go(route)

    Rectangle {
        width: card.width
        height: card.height
        radius: card.radius
        color: Qt.rgba(card.tint.r, card.tint.g, card.tint.b, 0.15)
        border.width: 1
        border.color: Qt.rgba(card.tint.r, card.tint.g, card.tint.b, 0.35)

        Column {
            anchors.centerIn: parent
            width: parent.width - 16
            spacing: 4
            MaterialIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                name: card.icon
                size: Math.min(32, card.height * 0.4)
                color: card.tint
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: card.label
                elide: Text.ElideRight
                font.family: AppTextStyles.bodyMedium.family
                font.pixelSize: 14
                font.weight: Font.DemiBold
                color: card.tint
            }
        }
    }
}
