import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvalune

// The watch history: channels by last opening, movies by resume position, series by last opening,
// each following the database. A row resumes playback or opens the series; the app bar opens the
// activity log and clears every watch mark after a question.
Rectangle {
    id: screen
    objectName: "historyScreen"
    color: AppColors.background

    property alias controller: controller
    property alias tabs: tabBar
    property alias clearDialog: clearDialog
    property alias snack: snack

    HistoryScreenController {
        id: controller
        onClearFailed: (message) => snack.show(message, "error", 4000)
    }

    function openRow(tabIndex, row) {
        if (tabIndex === 2) {
            const location = controller.seriesLocation(row)
            if (location !== "") AppRouter.push(location)
            return
        }
        const args = controller.playerArgs(tabIndex, row)
        if (args !== undefined) AppRouter.push("/player", args)
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.preferredHeight: 56
            Layout.leftMargin: AppRouter.canPop ? 4 : 16
            spacing: 4
            ToolButton {
                objectName: "historyBack"
                visible: AppRouter.canPop
                contentItem: MaterialIcon { name: LayoutMirroring.enabled ? "arrow_forward" : "arrow_back"; color: AppColors.textPrimary }
                onClicked: AppRouter.pop()
            }
            Text {
                horizontalAlignment: Text.AlignLeft
                Layout.fillWidth: true
                text: S.history
                font.family: AppTextStyles.titleLarge.family
                font.pixelSize: 20
                font.weight: Font.DemiBold
                color: AppColors.textPrimary
                elide: Text.ElideRight
            }
            ToolButton {
                objectName: "historyActivityLog"
                contentItem: MaterialIcon { name: "timeline"; color: AppColors.textPrimary }
                ToolTip.visible: hovered || visualFocus
                ToolTip.text: S.activityLog
                onClicked: AppRouter.push("/activity-log")
            }
            ToolButton {
                objectName: "historyClear"
                Layout.rightMargin: 4
                contentItem: MaterialIcon { name: "delete"; color: AppColors.textPrimary }
                ToolTip.visible: hovered || visualFocus
                ToolTip.text: S.clearHistory
                onClicked: clearDialog.open()
            }
        }

        FriendsTabBar {
            id: tabBar
            objectName: "historyTabs"
            Layout.fillWidth: true
            Layout.leftMargin: 8
            Layout.rightMargin: 8
            namePrefix: "historyTab"
            labels: [S.historyChannels, S.navMovies, S.filterSeries]
            currentIndex: controller.currentTab
            onTabChosen: (index) => controller.currentTab = index
        }
        Rectangle { Layout.fillWidth: true; height: 1; color: AppColors.surfaceVariant }

        StackLayout {
            objectName: "historyPages"
            Layout.fillWidth: true
            Layout.fillHeight: true
            currentIndex: controller.currentTab
            HistoryTab {
                namePrefix: "channels"
                model: controller.channels
                emptyMessage: S.noChannelHistory
                emptyIcon: "history"
                onRowActivated: (row) => screen.openRow(0, row)
            }
            HistoryTab {
                namePrefix: "movies"
                model: controller.movies
                posters: true
                emptyMessage: S.noMovieHistory
                emptyIcon: "movie"
                onRowActivated: (row) => screen.openRow(1, row)
            }
            HistoryTab {
                namePrefix: "series"
                model: controller.series
                posters: true
                emptyMessage: S.noSeriesHistory
                emptyIcon: "tv"
                onRowActivated: (row) => screen.openRow(2, row)
            }
        }
    }

    Dialog {
        id: clearDialog
        objectName: "historyClearDialog"
        modal: true
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(parent ? parent.width - 48 : 380, 380)
        title: S.clearHistoryConfirm
        background: Rectangle { color: AppColors.surface; radius: 16 }
        header: DialogTitle { text: clearDialog.title }
        onOpened: cancelButton.forceActiveFocus()
        contentItem: Text {
            text: S.clearHistoryMessage
            textFormat: Text.PlainText
            color: AppColors.textSecondary
            font: AppTextStyles.bodyMedium.font
            wrapMode: Text.Wrap
        }
        footer: DialogButtonBox {
            background: null
            Button {
                id: cancelButton
                objectName: "historyClearCancel"
                text: S.cancel
                flat: true
                onClicked: clearDialog.close()
            }
            Button {
                id: confirmButton
                objectName: "historyClearConfirm"
                text: S.clear
                flat: true
                contentItem: Text {
                    text: confirmButton.text
                    font: confirmButton.font
                    color: "#FF5C5C"
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                // The dialog closes at once; a failure comes back as a snack bar.
                onClicked: {
                    clearDialog.close()
                    controller.clearHistory()
                }
            }
        }
    }

    SnackBar { id: snack; objectName: "historySnack" }
}
