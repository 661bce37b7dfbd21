// Not `pragma ComponentBehavior: Bound`: Qt 6.4 refuses a bound component in a Loader and drops a bound
// ListView footer, both used here. Unbound, qmllint cannot tell that the components' use of this file's ids is
// sound, so its unqualified-access check is off around them (marked below).
import QtQuick
import QtQuick.Controls
import Korvalune

// The loaded live list: the category chips, then the channels in as many columns as the window
// allows. Every scroll and layout tells the controller where the view stands, so it reads the next
// page near the end (and while the list does not fill the view).
Item {
    id: liveContent
    property var controller
    readonly property Item listView: listLoader.item as Item
    signal openChannel(int row)
    // Back from the hidden-category manager, the chips show what it left hidden.
    onVisibleChanged: if (visible) chips.row.rebuild()

    Column {
        id: header
        width: parent.width
        ProgressBar {
            objectName: "refreshProgress"
            width: parent.width
            visible: liveContent.controller.isRefreshing
            indeterminate: true
            height: visible ? implicitHeight : 0
        }
        RefreshErrorBanner {
            objectName: "liveRefreshError"
            width: parent.width
            message: liveContent.controller.channels.count > 0 ? liveContent.controller.refreshError : ""
        }
        CategoryChips {
            id: chips
            objectName: "liveChips"
            width: parent.width
            // A list of the controller's C++ category values, a type the module does not describe to the linter.
            // qmllint disable type
            categories: liveContent.controller.categories
            // qmllint enable type
            selectedId: liveContent.controller.selectedCategoryId
            showAll: true
            showHiddenChip: true
            onSelected: (id) => liveContent.controller.selectCategory(id)
            onOpenHidden: AppRouter.push("/settings?open=hiddenCategories")
        }
        Rectangle {
            width: parent.width
            height: 1
            color: Qt.rgba(AppColors.textSecondary.r, AppColors.textSecondary.g, AppColors.textSecondary.b, 0.2)
        }
    }

    // A first load is shown as one: the empty text only once a finished refresh found nothing.
    EmptyState {
        objectName: "liveEmpty"
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        visible: liveContent.controller.channels.count === 0 && !liveContent.controller.isFirstLoad
        // With nothing stored, what the load failed on is the whole message: ⟳ would fail the same way.
        message: liveContent.controller.refreshError !== "" ? liveContent.controller.refreshError : S.noChannels
        icon: liveContent.controller.refreshError !== "" ? "sync_problem" : "live_tv"
    }

    Column {
        objectName: "liveFirstLoad"
        anchors.centerIn: parent
        width: parent.width - 48
        spacing: 16
        visible: liveContent.controller.channels.count === 0 && liveContent.controller.isFirstLoad
        BusyIndicator {
            anchors.horizontalCenter: parent.horizontalCenter
            running: parent.visible
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: S.loadingChannels
            font: AppTextStyles.bodyMedium.font
            color: AppColors.textSecondary
        }
        ProgressBar {
            objectName: "liveFirstLoadBar"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(parent.width, 320)
            visible: liveContent.controller.firstLoadFraction >= 0
            value: Math.max(liveContent.controller.firstLoadFraction, 0)
        }
        Text {
            objectName: "liveFirstLoadDetail"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            visible: text.length > 0
            text: liveContent.controller.firstLoadDetail
            font: AppTextStyles.bodySmall.font
            color: AppColors.textSecondary
        }
    }

    Loader {
        id: listLoader
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        visible: liveContent.controller.channels.count > 0
        sourceComponent: liveContent.controller.columns > 1 ? gridComponent : listComponent
    }

    function reportViewport(view) {
        if (view) liveContent.controller.viewport(view.height, view.contentY - view.originY)
    }

    // qmllint disable unqualified
    Component {
        id: gridComponent
        GridView {
            id: grid
            objectName: "channelGrid"
            clip: true
            boundsBehavior: Flickable.DragOverBounds
            cellWidth: Math.floor(width / liveContent.controller.columns)
            cellHeight: liveContent.controller.cellHeight
            model: liveContent.controller.channels
            cacheBuffer: 400
            delegate: Item {
                id: cell
                required property int index
                required property var model
                width: grid.cellWidth
                height: grid.cellHeight
                ChannelTile {
                    anchors.fill: parent
                    anchors.margins: 2
                    row: cell.index
                    channelId: cell.model.channelId
                    name: cell.model.name
                    logoUrl: cell.model.logoUrl
                    flag: cell.model.flag
                    isFavorite: cell.model.isFavorite
                    health: cell.model.health
                    controller: liveContent.controller
                    onOpen: liveContent.openChannel(cell.index)
                }
            }
            onContentYChanged: liveContent.reportViewport(grid)
            onHeightChanged: liveContent.reportViewport(grid)
            onCountChanged: Qt.callLater(liveContent.reportViewport, grid)
            Component.onCompleted: liveContent.reportViewport(grid)
            onDragEnded: if (contentY < originY - 80) liveContent.controller.refresh()
            ScrollBar.vertical: ScrollBar {}
        }
    }

    Component {
        id: listComponent
        ListView {
            id: list
            objectName: "channelList"
            clip: true
            boundsBehavior: Flickable.DragOverBounds
            model: liveContent.controller.channels
            cacheBuffer: 400
            spacing: 1
            delegate: Item {
                id: cell
                required property int index
                required property var model
                width: list.width
                height: liveContent.controller.cellHeight
                ChannelTile {
                    anchors.fill: parent
                    row: cell.index
                    channelId: cell.model.channelId
                    name: cell.model.name
                    logoUrl: cell.model.logoUrl
                    flag: cell.model.flag
                    isFavorite: cell.model.isFavorite
                    health: cell.model.health
                    controller: liveContent.controller
                    onOpen: liveContent.openChannel(cell.index)
                }
                Rectangle {
                    anchors.top: parent.bottom
                    width: parent.width
                    height: 1
                    color: Qt.rgba(AppColors.textSecondary.r, AppColors.textSecondary.g, AppColors.textSecondary.b, 0.15)
                }
            }
            footer: Item {
                objectName: "endPlaceholder"
                width: list.width
                height: liveContent.controller.showEndPlaceholder ? liveContent.controller.cellHeight + 1 : 0
                visible: liveContent.controller.showEndPlaceholder
                BusyIndicator {
                    anchors.centerIn: parent
                    height: Math.min(parent.height - 16, 32)
                    width: height
                    running: parent.visible
                }
            }
            onContentYChanged: liveContent.reportViewport(list)
            onHeightChanged: liveContent.reportViewport(list)
            onCountChanged: Qt.callLater(liveContent.reportViewport, list)
            Component.onCompleted: liveContent.reportViewport(list)
            onDragEnded: if (contentY < originY - 80) liveContent.controller.refresh()
            ScrollBar.vertical: ScrollBar {}
        }
    }
    // qmllint enable unqualified
}
