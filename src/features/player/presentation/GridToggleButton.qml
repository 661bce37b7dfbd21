import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Korvalune

// The 2 / 4 screens toggle of the multi-screen bar: an outlined box with the layout's icon and the count.
T.AbstractButton {
    id: button
    objectName: "gridToggleButton"

    property int gridMode: 2

    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    implicitHeight: 36
    implicitWidth: row.implicitWidth + 24
    Accessible.name: label.text

    background: Rectangle {
        radius: 8
        color: button.down ? AppColors.withAlpha(AppColors.textPrimary, 0.12)
             : button.hovered ? AppColors.withAlpha(AppColors.textPrimary, 0.06) : "transparent"
        border.width: 1
        border.color: AppColors.withAlpha(AppColors.textPrimary, 0.4)
    }
    contentItem: Item {
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 6
            MaterialIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: button.gridMode === 2 ? "view_column" : "grid_view"
                size: 18
                color: AppColors.textPrimary
            }
            Text {
                id: label
                objectName: "gridToggleLabel"
                anchors.verticalCenter: parent.verticalCenter
                text: S.screenCount(button.gridMode)
                color: AppColors.textPrimary
                font.family: AppTextStyles.bodyMedium.family
                font.pixelSize: 13
                font.weight: Font.Medium
            }
        }
    }
}
