import QtQuick
import Korvalune

// Orders the listed channels by their health, or back to name order; blue while the order is on.
LiveIconButton {
    property var controller
    readonly property bool active: controller.status === LoadStatus.Success && controller.sortByHealth
    objectName: "healthSortButton"
    iconName: "filter_list"
    iconColor: active ? "#4A9EFF" : AppColors.textPrimary
    tooltip: active ? S.healthSortActive : S.healthSortInactive
    onClicked: controller.toggleHealthSort()
}
