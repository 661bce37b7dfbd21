import QtQuick
import QtQuick.Controls
import Korvalune

// The loaded live list: the category chips, then the channels in as many columns as the window
// allows. Every scroll and layout tells the controller where the view stands, so it reads the next
// page near the end (and while the list does not fill the view).
Item {
    id: content
    property var controller
    readonly property Item listView: listLoader.item
    signal openChannel(int row)

    Column {
        id: header
        width: parent.width
        ProgressBar {
            objectName: "refreshProgress"
            width: parent.width
            visible: content.controller.isRefreshing
            indeterminate: true
            height: visible ? implicitHeight : 0
        }
        CategoryChips {
            id: chips
            objectName: "liveChips"
            width: parent.width
            categories: content.controller.categories
            selectedId: content.controller.selectedCategoryId
            showAll: true
            onSelected: (id) => content.controller.selectCategory(id)
        }
        Rectangle {
            width: parent.width
            height: 1
            color: Qt.rgba(AppColors.textSecondary.r, AppColors.textSecondary.g, AppColors.textSecondary.b, 0.2)
        }
    }

    EmptyState {
        objectName: "liveEmpty"
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        visible: content.controller.channels.count === 0
        message: S.noChannels
        icon: "live_tv"
    }

    Loader {
        id: listLoader
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        visible: content.controller.channels.count > 0
        sourceComponent: content.controller.columns > 1 ? gridComponent : listComponent
    }

    function reportViewport(view) {
        if (view) content.controller.viewport(view.height, view.contentY - view.originY)
    }

    Component {
        id: gridComponent
        GridView {
            id: grid
            objectName: "channelGrid"
            clip: true
            boundsBehavior: Flickable.DragOverBounds
            cellWidth: Math.floor(width / content.controller.columns)
            cellHeight: content.controller.cellHeight
            model: content.controller.channels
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
                    controller: content.controller
                    onOpen: content.openChannel(cell.index)
                }
            }
            onContentYChanged: content.reportViewport(grid)
            onHeightChanged: content.reportViewport(grid)
            onCountChanged: Qt.callLater(content.reportViewport, grid)
            Component.onCompleted: content.reportViewport(grid)
            onDragEnded: if (contentY < originY - 80) content.controller.refresh()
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
            model: content.controller.channels
            cacheBuffer: 400
            spacing: 1
            delegate: Item {
                id: cell
                required property int index
                required property var model
                width: list.width
                height: content.controller.cellHeight
                ChannelTile {
                    anchors.fill: parent
                    row: cell.index
                    channelId: cell.model.channelId
                    name: cell.model.name
                    logoUrl: cell.model.logoUrl
                    flag: cell.model.flag
                    isFavorite: cell.model.isFavorite
                    health: cell.model.health
                    controller: content.controller
                    onOpen: content.openChannel(cell.index)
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
                height: content.controller.showEndPlaceholder ? content.controller.cellHeight + 1 : 0
                visible: content.controller.showEndPlaceholder
                BusyIndicator {
                    anchors.centerIn: parent
                    height: Math.min(parent.height - 16, 32)
                    width: height
                    running: parent.visible
                }
            }
            onContentYChanged: content.reportViewport(list)
            onHeightChanged: content.reportViewport(list)
            onCountChanged: Qt.callLater(content.reportViewport, list)
            Component.onCompleted: content.reportViewport(list)
            onDragEnded: if (contentY < originY - 80) content.controller.refresh()
            ScrollBar.vertical: ScrollBar {}
        }
    }
}
