import QtQuick
import Qt5Compat.GraphicalEffects
import Korvalune

// One saved profile of the strip: the kind's icon on a blue-to-purple tile and the name.
FocusableCard {
    id: card

    property string title
    property string icon

    width: 85
    height: 100
    radius: 12

    Rectangle {
        width: card.width
        height: card.height
        radius: 12
        color: AppColors.surface

        Column {
            anchors.centerIn: parent
            width: parent.width - 12
            spacing: 6
            Item {
                width: 36
                height: 36
                anchors.horizontalCenter: parent.horizontalCenter
                Rectangle { id: tileShape; anchors.fill: parent; radius: 10; visible: false }
                LinearGradient {
                    anchors.fill: parent
                    source: tileShape
                    start: Qt.point(0, 0)
                    end: Qt.point(width, height)
                    gradient: Gradient {
                        GradientStop { position: 0; color: "#4A9EFF" }
                        GradientStop { position: 1; color: "#8B5CF6" }
                    }
                }
                MaterialIcon {
                    objectName: "profileCardIcon"
                    anchors.centerIn: parent
                    name: card.icon
                    size: 20
                    color: "white"
                }
            }
            Text {
                width: parent.width
                text: card.title
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                color: AppColors.textPrimary
                font.pixelSize: AppTextStyles.bodySmall.font.pixelSize
                font.weight: Font.DemiBold
            }
        }
    }
}
