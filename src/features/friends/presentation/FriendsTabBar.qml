pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Korvalune

// A row of text tabs; the chosen one and its underline in the accent blue, the others in the secondary
// text colour.
Rectangle {
    id: bar

    property var labels: []
    property int currentIndex: 0
    property string namePrefix: "tab"
    signal tabChosen(int index)

    implicitHeight: 44
    color: "transparent"

    RowLayout {
        anchors.fill: parent
        spacing: 0
        Repeater {
            model: bar.labels
            delegate: T.AbstractButton {
                id: tab
                required property string modelData
                required property int index
                objectName: bar.namePrefix + index
                Layout.fillWidth: true
                Layout.fillHeight: true
                focusPolicy: Qt.StrongFocus
                readonly property bool current: bar.currentIndex === index
                background: Rectangle {
                    radius: 8
                    color: tab.down ? AppColors.withAlpha("#4A9EFF", 0.15) : "transparent"
                    Rectangle {
                        anchors.bottom: parent.bottom
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: parent.width - 16
                        height: 3
                        radius: 1.5
                        color: "#4A9EFF"
                        visible: tab.current
                    }
                }
                contentItem: Text {
                    leftPadding: 6
                    rightPadding: 6
                    text: tab.modelData
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                    color: tab.current ? "#4A9EFF" : AppColors.textSecondary
                    font.family: AppTextStyles.bodyMedium.family
                    font.pixelSize: 14
                    font.weight: tab.current ? Font.DemiBold : Font.Normal
                }
                onClicked: bar.tabChosen(index)
            }
        }
    }
}
