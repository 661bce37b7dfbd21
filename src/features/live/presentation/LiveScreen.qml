pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Korvalune

// Live television: the kept live controller's list with its chips, search, scan and sort; the player,
// the multi-screen, the mosaic and the guide open over it, the channel organiser as a page inside it.
Rectangle {
    id: screen
    objectName: "liveScreen"
    color: AppColors.background

    readonly property alias controller: controller
    readonly property alias pages: stack
    readonly property alias snack: snack

    function openChannel(row) {
        const args = controller.playerArgs(row)
        if (args === undefined) return
        watchedRow = row
        watchedChannelId = args.channelId !== undefined ? String(args.channelId) : ""
        AppRouter.push("/player", args)
    }

    // Back from the player, the keyboard focus returns to the tile just watched (when it is still
    // that channel's), not to the first control of the page.
    property int watchedRow: -1
    property string watchedChannelId
    function findNamed(item, name) {
        if (!item) return null
        if (item.objectName === name) return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = findNamed(item.children[i], name)
            if (found) return found
        }
        return null
    }
    function focusWatchedTile() {
        if (watchedRow < 0 || !visible || stack.depth !== 1) return
        const view = findNamed(stack.currentItem, "channelGrid") || findNamed(stack.currentItem, "channelList")
        const cell = view ? view.itemAtIndex(watchedRow) : null
        const tile = cell && cell.children.length > 0 ? cell.children[0] : null
        if (tile && String(tile.channelId) === watchedChannelId) tile.forceActiveFocus(Qt.TabFocusReason)
    }
    onVisibleChanged: if (visible) focusWatchedTile()
    function openMultiScreen() {
        const list = controller.multiScreenArgs()
        if (list !== undefined) AppRouter.push("/multi-screen", list)
    }
    // Back from a page opened inside the screen (the organiser).
    function closePage() {
        if (stack.depth > 1) stack.pop()
    }
    function openOrganiser() {
        return stack.push(pickerComponent, { channels: controller.favoriteChannels() })
    }

    LiveScreenController {
        id: controller
        windowWidth: Responsive.windowWidth
        onNotice: (text, kind, ms) => snack.show(text, kind, ms)
    }

    SubProfileBackHandler {
        enabled: stack.depth > 1
        onBackRequested: screen.closePage()
    }

    StackView {
        id: stack
        objectName: "livePages"
        anchors.fill: parent
        initialItem: liveViewComponent
    }

    Component {
        id: liveViewComponent
        LiveView {
            objectName: "liveView"
            controller: screen.controller
            onOpenChannel: (row) => screen.openChannel(row)
            onOpenMultiScreen: screen.openMultiScreen()
            onOpenMosaic: AppRouter.push("/mosaic")
            onOpenGuide: AppRouter.push("/epg-guide")
            onOpenOrganiser: screen.openOrganiser()
        }
    }

    Component {
        id: pickerComponent
        ChannelPickerScreen {
            onBack: screen.closePage()
        }
    }

    SnackBar {
        id: snack
        objectName: "liveSnack"
    }
}
