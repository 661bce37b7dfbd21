import QtQuick
import QtQuick.Controls
import Korvalune

// A destination of the desktop side bar: icon and label, tinted when chosen, red when it destroys.
ItemDelegate {
    id: navItem
    property string iconName
    property string label
    property bool selected: false
    property bool destructive: false
    readonly property color tint: destructive ? "#FF5C5C" : selected ? "#4A9EFF" : AppColors.textSecondary
    implicitHeight: 44
    leftPadding: 12
    rightPadding: 12
    focusPolicy: Qt.StrongFocus
    background: Rectangle {
        radius: 10
        color: navItem.down ? Qt.rgba(0x4A / 255, 0x9E / 255, 1, 0.2)
             : navItem.selected ? Qt.rgba(0x4A / 255, 0x9E / 255, 1, 0.12)
             : navItem.visualFocus ? Qt.rgba(0x4A / 255, 0x9E / 255, 1, 0.06) : "transparent"
        Behavior on color { ColorAnimation { duration: 200 } }
    }
    contentItem: Row {
        spacing: 12
        MaterialIcon { id: navIcon; name: navItem.iconName; size: 22; color: navItem.tint; anchors.verticalCenter: parent.verticalCenter }
        Text {
            horizontalAlignment: Text.AlignLeft
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, navItem.availableWidth - navIcon.width - 12)
            text: navItem.label
            elide: Text.ElideRight
            font.family: AppTextStyles.bodyMedium.family
            font.pixelSize: AppTextStyles.bodyMedium.size
            font.weight: navItem.selected ? Font.DemiBold : Font.Normal
            color: navItem.destructive ? "#FF5C5C" : navItem.selected ? AppColors.textPrimary : AppColors.textSecondary
        }
    }
}
