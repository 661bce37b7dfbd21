import QtQuick
import QtQuick.Controls
import Korvalune

// A loaded poster catalogue: the refresh line, the category chips, a divider, and the poster grid in a
// pull-to-refresh frame (or the empty view; while a first load runs, its progress instead). The grid makes cells for what is in view only; every scroll
// and layout tells the controller where the view stands, so it reads the next page near the end.
Item {
    id: content
    property var controller
    property string emptyText
    property string emptyIcon
    property string loadingText
    // A PosterCell holding the catalogue's card.
    property Component cellDelegate
    readonly property alias grid: grid

    Column {
        id: header
        width: parent.width
        ProgressBar {
            objectName: "refreshProgress"
            width: parent.width
            visible: content.controller.isRefreshing
            indeterminate: true
            height: visible ? 3 : 0
        }
        RefreshErrorBanner {
            objectName: "catalogueRefreshError"
            width: parent.width
            message: content.controller.posters.posterCount > 0 ? content.controller.refreshError : ""
        }
        Item { width: 1; height: 8 }
        CategoryChips {
            objectName: "catalogueChips"
            width: parent.width
            // A list of the catalogue's C++ category values, a type the module does not describe to the linter.
            // qmllint disable type
            categories: content.controller.categories
            // qmllint enable type
            selectedId: content.controller.selectedCategoryId
            showAll: false
            onSelected: (id) => content.controller.selectCategory(id)
        }
        Item { width: 1; height: 8 }
        Rectangle {
            width: parent.width
            height: 1
            color: Qt.rgba(AppColors.textSecondary.r, AppColors.textSecondary.g, AppColors.textSecondary.b, 0.2)
        }
    }

    EmptyState {
        objectName: "catalogueEmpty"
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        // A first load is shown as one: the empty text only once a finished refresh found nothing.
        visible: content.controller.posters.posterCount === 0 && !content.controller.isFirstLoad
        // With nothing stored, what the load failed on is the whole message: ⟳ would fail the same way.
        message: content.controller.refreshError !== "" ? content.controller.refreshError : content.emptyText
        icon: content.controller.refreshError !== "" ? "sync_problem" : content.emptyIcon
    }

    Column {
        objectName: "catalogueFirstLoad"
        anchors.top: header.bottom
        anchors.topMargin: 48
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width - 48
        spacing: 16
        visible: content.controller.posters.posterCount === 0 && content.controller.isFirstLoad
        BusyIndicator {
            anchors.horizontalCenter: parent.horizontalCenter
            running: parent.visible
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: content.loadingText
            font: AppTextStyles.bodyMedium.font
            color: AppColors.textSecondary
        }
        ProgressBar {
            objectName: "catalogueFirstLoadBar"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(parent.width, 320)
            visible: content.controller.firstLoadFraction >= 0
            value: Math.max(content.controller.firstLoadFraction, 0)
        }
        Text {
            objectName: "catalogueFirstLoadDetail"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            visible: text.length > 0
            text: content.controller.firstLoadDetail
            font: AppTextStyles.bodySmall.font
            color: AppColors.textSecondary
        }
    }

    GridView {
        id: grid
        objectName: "posterGrid"
        readonly property real gap: content.controller.spacing
        readonly property bool loadingMore: content.controller.isLoadingMore
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        visible: content.controller.posters.posterCount > 0
        clip: true
        boundsBehavior: Flickable.DragOverBounds
        leftMargin: content.controller.padding - gap / 2
        rightMargin: leftMargin
        topMargin: leftMargin
        bottomMargin: leftMargin
        cellWidth: Math.max(1, Math.floor((width - leftMargin - rightMargin) / content.controller.columns))
        cellHeight: (cellWidth - gap) * 1.5 + gap
        cacheBuffer: cellHeight
        model: content.controller.posters
        delegate: content.cellDelegate
        function report() {
            content.controller.viewport(height, contentHeight + topMargin + bottomMargin, contentY - originY + topMargin)
        }
        onContentYChanged: report()
        onHeightChanged: report()
        onContentHeightChanged: report()
        // Qt 6.4's linter takes Qt.callLater for a property that may not be a method.
        // qmllint disable type
        onCountChanged: Qt.callLater(report)
        // qmllint enable type
        Component.onCompleted: report()
        // Pulling down past the top refreshes; the pull ends at once, the reload follows.
        onDragEnded: if (contentY < originY - topMargin - 80) content.controller.refresh()
        ScrollBar.vertical: ScrollBar {}

        BusyIndicator {
            objectName: "pullIndicator"
            parent: content
            anchors.horizontalCenter: parent.horizontalCenter
            y: header.height + 8
            width: 32
            height: 32
            running: visible
            visible: grid.dragging && grid.contentY < grid.originY - grid.topMargin - 20
        }
    }
}
