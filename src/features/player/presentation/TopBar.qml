import QtQuick
import QtQuick.Controls
import Korvalune

// The multi-screen bar: back, the grid toggle, the change-channel action and, during an exchange, the
// swapping badge.
Rectangle {
    id: bar
    objectName: "multiScreenTopBar"

    property int gridMode: 2
    property bool swapping: false
    readonly property color swapColor: "#8B5CF6"

    signal back()
    signal toggleGrid()
    signal changeChannel()

    implicitHeight: 56
    color: AppColors.surface

    Row {
        anchors.left: parent.left
        anchors.leftMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        LiveIconButton {
            objectName: "multiScreenBack"
            iconName: "arrow_back"
            tooltip: S.back
            onClicked: bar.back()
        }
    }
    Row {
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
        GridToggleButton {
            anchors.verticalCenter: parent.verticalCenter
            gridMode: bar.gridMode
            onClicked: bar.toggleGrid()
        }
        LiveIconButton {
            objectName: "changeChannelButton"
            anchors.verticalCenter: parent.verticalCenter
            iconName: "swap_horiz"
            tooltip: S.changeChannel
            onClicked: bar.changeChannel()
        }
        Rectangle {
            objectName: "swappingBadge"
            visible: bar.swapping
            anchors.verticalCenter: parent.verticalCenter
            height: 28
            width: swappingText.implicitWidth + 20
            radius: 14
            color: bar.swapColor
            Text {
                id: swappingText
                anchors.centerIn: parent
                text: S.swapping
                color: "white"
                font.family: AppTextStyles.bodySmall.family
                font.pixelSize: 12
                font.weight: Font.DemiBold
            }
        }
    }
}
