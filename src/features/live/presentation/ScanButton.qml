import QtQuick
import Korvalune

// Starts the health scan of the listed channels; shows its progress while it runs and, after it, the
// number of channels found online or slow. Nothing outside a loaded list.
LiveIconButton {
    id: button
    property var controller
    readonly property bool scanning: controller.isScanning

    objectName: "scanButton"
    visible: controller.status === LoadStatus.Success
    enabled: !scanning
    iconName: "monitor_heart"
    iconColor: scanning ? "#4A9EFF" : AppColors.textSecondary
    tooltip: scanning ? controller.scanProgress + "/" + controller.scanTotal : S.scanHealth
    badge: controller.scanBadge
    badgeColor: scanning ? "#4A9EFF" : "#4CAF50"
    onClicked: controller.startScan()
}
