import QtQuick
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
        x: 4 + bar.currentIndex * width
        radius: 9
        color: AppColors.accent
        Behavior on x { NumberAnimation { duration: 250; easing.type: Easing.OutCubic } }
    }
    Row {
        anchors.fill: parent
        anchors.margins: 4
        Repeater {
            model: bar.labels
            delegate: Item {
                id: tab
                required property string modelData
                required property int index
                objectName: "loginTab" + index
                width: (bar.width - 8) / 3
                height: bar.height - 8
                activeFocusOnTab: true
                Rectangle {
                    anchors.fill: parent
                    radius: 9
                    color: "transparent"
                    border.width: tab.activeFocus ? 2 : 0
                    border.color: "#4A9EFF"
                }
                Text {
                    anchors.fill: parent
                    anchors.margins: 4
                    text: tab.modelData
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                    color: bar.currentIndex === tab.index ? "white" : AppColors.textSecondary
                    font.pixelSize: AppTextStyles.bodySmall.font.pixelSize
                    font.weight: Font.DemiBold
                }
                TapHandler { onTapped: bar.tabChosen(tab.index) }
                KeyActivation { onActivated: bar.tabChosen(tab.index) }
                Keys.onLeftPressed: if (tab.index > 0) bar.tabChosen(tab.index - 1)
                Keys.onRightPressed: if (tab.index < 2) bar.tabChosen(tab.index + 1)
            }
        }
    }
}
