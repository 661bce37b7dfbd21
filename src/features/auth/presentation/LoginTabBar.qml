pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Templates as T
import Korvalune

// The three provider tabs; a filled rounded indicator the size of a tab slides to the current one.
Rectangle {
    id: bar
    objectName: "loginTabBar"

    property int currentIndex: 0
    readonly property var labels: ["Xtream Codes", "FastOGT", "Playlist M3U"]
    signal tabChosen(int index)

    implicitHeight: 44
    radius: 12
    color: AppColors.withAlpha(AppColors.surfaceVariant, 0.6)

    Rectangle {
        id: indicator
        objectName: "loginTabIndicator"
        y: 4
        height: bar.height - 8
        width: (bar.width - 8) / 3
        // An x is not mirrored with the row of tabs: in a right-to-left language the first tab is at the right.
        x: tabs.effectiveLayoutDirection === Qt.RightToLeft ? bar.width - 4 - (bar.currentIndex + 1) * width
                                                             : 4 + bar.currentIndex * width
        radius: 9
        color: AppColors.accent
        Behavior on x { NumberAnimation { duration: 250; easing.type: Easing.OutCubic } }
    }
    Row {
        id: tabs
        anchors.fill: parent
        anchors.margins: 4
        Repeater {
            model: bar.labels
            delegate: T.AbstractButton {
                id: tab
                required property string modelData
                required property int index
                objectName: "loginTab" + index
                width: (bar.width - 8) / 3
                height: bar.height - 8
                focusPolicy: Qt.StrongFocus
                background: Rectangle {
                    radius: 9
                    color: tab.down ? AppColors.withAlpha(AppColors.accent, 0.25) : "transparent"
                }
                contentItem: Text {
                    leftPadding: 4
                    rightPadding: 4
                    text: tab.modelData
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                    color: bar.currentIndex === tab.index ? "white" : AppColors.textSecondary
                    font.pixelSize: AppTextStyles.bodySmall.font.pixelSize
                    font.weight: Font.DemiBold
                }
                onClicked: bar.tabChosen(tab.index)
            }
        }
    }
}
