pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Korvalune

// Two to four streams side by side, each with a player of its own and one heard at a time. The route
// hands the list of PlayerArgs as `argsList`.
Rectangle {
    id: screen
    objectName: "multiScreen"
    color: "black"

    property var argsList: []
    readonly property alias controller: controller
    readonly property alias cellArea: area
    // The cell whose stream the open sheet replaces.
    property ChannelSelectorSheet sheet: null

    function openChannelSelector(index) {
        const cell = controller.cells.count > index ? cellRepeater.itemAt(index) as VideoCell : null
        if (!cell) return
        sheet = sheetComponent.createObject(screen, { currentTitle: cell.title,
            submit: (name, address) => controller.applyTypedStream(index, name, address) })
        sheet.open()
    }

    MultiScreenController {
        id: controller
        entries: screen.argsList
        onLeaveRequested: (message) => {
            if (message !== "") AppNotice.show(message, "error", 4000)
            AppRouter.pop()
        }
    }

    TopBar {
        id: bar
        width: parent.width
        gridMode: controller.gridMode
        swapping: controller.swapSource >= 0
        onBack: AppRouter.pop()
        onToggleGrid: controller.toggleGridMode()
        onChangeChannel: screen.openChannelSelector(controller.focusedIndex)
    }

    Item {
        id: area
        objectName: "multiScreenCells"
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        readonly property bool landscape: width > height
        readonly property real gap: 1

        Repeater {
            id: cellRepeater
            model: controller.cells
            delegate: VideoCell {
                id: videoCell
                required property int index
                required property MultiScreenCell cell
                readonly property bool isExpanded: controller.expandedIndex === index
                readonly property bool inGrid: controller.expandedIndex < 0 && index < controller.shownCount
                readonly property bool pair: controller.shownCount === 2
                readonly property real slotW: pair && !area.landscape ? area.width : (area.width - area.gap) / 2
                readonly property real slotH: pair && area.landscape ? area.height : (area.height - area.gap) / 2
                readonly property int column: pair ? (area.landscape ? index : 0) : index % 2
                readonly property int line: pair ? (area.landscape ? 0 : index) : Math.floor(index / 2)

                objectName: "videoCell" + index
                visible: isExpanded || inGrid
                x: isExpanded ? 0 : column * (slotW + area.gap)
                y: isExpanded ? 0 : line * (slotH + area.gap)
                width: isExpanded ? area.width : slotW
                height: isExpanded ? area.height : slotH
                player: cell ? cell.player : null
                title: cell ? cell.title : ""
                buffering: cell ? cell.buffering : false
                loading: cell ? cell.loading : false
                failed: cell ? cell.failed : false
                focusedCell: controller.focusedIndex === index
                expanded: isExpanded
                swapSource: controller.swapSource === index
                onTapped: controller.selectCell(index)
                onDoubleTapped: controller.toggleExpand(index)
                onLongPressed: if (!isExpanded) controller.startSwap(index)
                onKeyActivated: controller.activateCell(index)
            }
        }
    }

    Component {
        id: sheetComponent
        ChannelSelectorSheet {}
    }
}
