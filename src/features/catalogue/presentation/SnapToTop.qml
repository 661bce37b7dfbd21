import QtQuick

// Brings a page back to its top when the user moves up a little while close to it (above 0, below 100).
// A finger still on the page would fight the way back up: then it starts when the finger lifts, if the page
// is still that close. Nothing glides on once it has started.
QtObject {
    id: snap
    property Flickable flickable
    property real last: 0
    property bool pending: false
    readonly property NumberAnimation animation: NumberAnimation {
        target: snap.flickable
        property: "contentY"
        to: snap.flickable ? snap.flickable.originY : 0
        duration: 300
        easing.type: Easing.OutCubic
    }

    function near() {
        const offset = flickable.contentY - flickable.originY
        return offset > 0 && offset < 100
    }
    function start() {
        pending = false
        flickable.cancelFlick()
        animation.restart()
    }

    readonly property Connections watcher: Connections {
        target: snap.flickable
        function onContentYChanged() {
            const f = snap.flickable
            const delta = f.contentY - snap.last
            snap.last = f.contentY
            if (snap.animation.running || !(f.moving || f.flicking || f.dragging)) return
            if (delta < 0 && snap.near()) {
                if (f.dragging) snap.pending = true
                else snap.start()
            }
        }
        function onDraggingChanged() {
            if (snap.flickable.dragging || !snap.pending) return
            if (snap.near()) snap.start()
            else snap.pending = false
        }
        function onFlickStarted() {
            if (snap.animation.running) snap.flickable.cancelFlick()
        }
    }
}
