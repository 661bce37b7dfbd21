pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvalune

// One tab of the watch history: shimmer rows until the first list, the tab's empty state (with the way
// to the home screen) or the rows, each with its picture, title, subtitle and play icon.
Item {
    id: tab

    property HistoryListModel model
    property string namePrefix: "history"
    property string emptyMessage
    property string emptyIcon: "history"
    // Movies: poster pictures with a progress bar; series: posters; channels: square logos.
    property bool posters: false
    signal rowActivated(int row)

    ShimmerListLoader {
        objectName: tab.namePrefix + "Loading"
        visible: tab.model && !tab.model.loaded
        anchors.fill: parent
        anchors.margins: 16
        itemCount: 6
        itemHeight: 72
    }

    EmptyState {
        objectName: tab.namePrefix + "Empty"
        visible: tab.model && tab.model.loaded && tab.model.count === 0
        anchors.fill: parent
        message: tab.emptyMessage
        icon: tab.emptyIcon
        actionLabel: "Commencer à regarder"
        action: function () { AppRouter.go("/home") }
    }

    ListView {
        id: list
        objectName: tab.namePrefix + "List"
        visible: tab.model && tab.model.loaded && tab.model.count > 0
        anchors.fill: parent
        clip: true
        model: tab.model
        topMargin: 8
        bottomMargin: 8
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}
        delegate: FocusableCard {
            id: row
            required property int index
            required property string title
            required property string subtitle
            required property string imageUrl
            required property real progress
            objectName: tab.namePrefix + "Row_" + index
            width: ListView.view.width
            height: 80
            radius: 8
            enlargeOnFocus: false
            onActivated: tab.rowActivated(index)

            RowLayout {
                width: row.width
                height: row.height
                spacing: 12
                Item {
                    Layout.leftMargin: 16
                    Layout.preferredWidth: tab.posters ? 48 : 56
                    Layout.preferredHeight: tab.posters ? 64 : 56
                    CachedImage {
                        anchors.fill: parent
                        address: row.imageUrl
                        boxWidth: parent.width
                        boxHeight: parent.height
                        radius: 6
                    }
                    Rectangle {
                        objectName: "rowProgress"
                        visible: row.progress > 0
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.bottom: parent.bottom
                        height: 3
                        color: AppColors.background
                        Rectangle {
                            width: parent.width * row.progress
                            height: parent.height
                            color: AppColors.accent
                        }
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 4
                    Text {
                        objectName: "rowTitle"
                        horizontalAlignment: Text.AlignLeft
                        Layout.fillWidth: true
                        text: row.title
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        color: AppColors.textPrimary
                        font.family: AppTextStyles.bodyLarge.family
                        font.pixelSize: 15
                        font.weight: Font.Medium
                    }
                    Text {
                        objectName: "rowSubtitle"
                        horizontalAlignment: Text.AlignLeft
                        Layout.fillWidth: true
                        text: row.subtitle
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: AppColors.textSecondary
                        font.family: AppTextStyles.bodySmall.family
                        font.pixelSize: 13
                    }
                }
                MaterialIcon {
                    Layout.rightMargin: 16
                    name: "play_circle_outline"
                    size: 28
                    color: AppColors.accent
                }
            }
            Rectangle {
                anchors.bottom: parent.bottom
                anchors.left: parent.left
                anchors.leftMargin: 16
                anchors.right: parent.right
                height: 1
                color: AppColors.surfaceVariant
                visible: row.index < list.count - 1
            }
        }
    }
}
