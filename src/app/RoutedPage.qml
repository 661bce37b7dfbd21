import QtQuick
import Korvalune

// The router's pages: one item per entry of the page stack, only the top one visible. Pages of the
// shell route live inside one navigation shell, kept while the user moves between its screens.
Item {
    id: root

    // For the gallery and tests: what the top of the stack shows.
    readonly property bool showingNotFound: topKind === "notFound"
    readonly property bool showingError: topKind === "error"
    readonly property bool showingPlaceholder: topKind === "placeholder"
    readonly property string errorText: topError
    readonly property Item currentPage: topItem
    property string topKind: ""
    property string topError: ""
    property Item topItem: null

    property var entries: []   // { location, item, inShell, kind, error }
    property Item shell: null

    function sameEntry(entry, match) {
        return entry.location === match.location && entry.pattern === match.pattern && entry.serial === match.serial
    }

    function makeShell() {
        const url = AppFrame.shellUrl()
        let component = String(url) === "" ? fallbackShell : Qt.createComponent(url)
        if (component.status !== Component.Ready) {
            console.error("ShellLayout failed to load: " + component.errorString())
            component = fallbackShell
        }
        const created = component.createObject(root, { width: Qt.binding(() => root.width), height: Qt.binding(() => root.height),
                                                       connectionBanner: connectionBanner,
                                                       signedInAddress: Qt.binding(() => AppRouter.signedInAddress) })
        // The stand-in shell has no sign-out to pass on.
        const layout = created as ShellLayout
        if (layout) layout.logoutRequested.connect(AppFrame.signOut)
        return created
    }

    function pageHost(inShell) {
        if (!inShell) return root
        if (!shell) shell = makeShell()
        return shell.pageHost ? shell.pageHost : shell
    }

    function createEntry(match) {
        const entry = { location: match.location, pattern: match.pattern, serial: match.serial, inShell: match.inShell && !match.isError,
                        item: null, kind: "screen", error: "" }
        const host = pageHost(entry.inShell)
        const fill = { width: Qt.binding(() => host.width), height: Qt.binding(() => host.height) }
        if (match.isError) {
            entry.kind = "notFound"
            entry.error = match.error
            entry.item = notFoundPage.createObject(host, Object.assign({ description: match.error }, fill))
            return entry
        }
        const props = AppRouter.screenProperties(match)
        if (props.__error !== undefined) return failed(entry, host, fill, props.__error)
        const url = AppFrame.screenUrl(match)
        if (String(url) === "") {
            entry.kind = "placeholder"
            entry.item = placeholderPage.createObject(host, Object.assign(
                { routeName: match.pattern, screenName: match.screen, location: match.location, arguments: props }, fill))
            return entry
        }
        const component = Qt.createComponent(url)
        if (component.status !== Component.Ready) return failed(entry, host, fill, component.errorString())
        const item = component.createObject(host, Object.assign(props, fill))
        if (!item) return failed(entry, host, fill, "could not create " + match.screen)
        entry.item = item
        return entry
    }

    function failed(entry, host, fill, text) {
        if (typeof ErrorReporter !== "undefined") ErrorReporter.report(text, "")
        else console.error("Screen of " + entry.location + " failed: " + text)
        entry.kind = "error"
        entry.error = text
        entry.item = errorPage.createObject(host, Object.assign({ errorText: text }, fill))
        return entry
    }

    function sync() {
        const depth = AppRouter.depth
        const next = []
        let keep = 0
        while (keep < entries.length && keep < depth && sameEntry(entries[keep], AppRouter.entryAt(keep))) ++keep
        // destroy() only takes effect on a later turn of the event loop: hide the page now so a page on its
        // way out is never drawn over, or found in place of, the one that replaces it.
        for (let i = entries.length - 1; i >= keep; --i) {
            if (!entries[i].item) continue
            entries[i].item.visible = false
            entries[i].item.destroy()
        }
        for (let i = 0; i < keep; ++i) next.push(entries[i])
        for (let i = keep; i < depth; ++i) next.push(createEntry(AppRouter.entryAt(i)))
        entries = next

        const top = next.length > 0 ? next[next.length - 1] : null
        const anyInShell = next.some(e => e.inShell)
        if (!anyInShell && shell) {
            shell.destroy()
            shell = null
        }
        for (const e of next) if (e.item) e.item.visible = (e === top)
        if (shell) {
            shell.visible = top !== null && top.inShell
            if (shell.location !== undefined && top) shell.location = top.location
        }
        topKind = top ? top.kind : ""
        topError = top ? top.error : ""
        topItem = top ? top.item : null
        // Opened from the keyboard, the page gives the focus to its first control (or back to the one
        // that had it).
        if (topItem) KeyboardFocus.pageShown(topItem)
    }

    Connections {
        target: AppRouter
        function onCurrentChanged() { root.sync() }
    }
    Component.onCompleted: sync()

    Component {
        id: fallbackShell
        Item {
            property string location
            property Component connectionBanner
            property string signedInAddress
            readonly property Item pageHost: this
        }
    }
    Component {
        id: connectionBanner
        ConnectionStatusBanner {}
    }
    Component {
        id: notFoundPage
        NotFoundPage {}
    }
    Component {
        id: errorPage
        ErrorOverlay {}
    }
    Component {
        id: placeholderPage
        PlaceholderScreen {}
    }
}
