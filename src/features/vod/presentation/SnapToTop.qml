import QtQuick

// Brings a page back to its top when the user moves up a little while close to it (above 0, below 100).
QtObject {
    id: snap
    property Flickable flickable
    property real last: 0
    readonly property NumberAnimation animation: NumberAnimation {
        target: snap.flickable
        property: "contentY"
        to: snap.flickable ? snap.flickable.originY : 0
        duration: 300
        easing.type: Easing.OutCubic
    }
    readonly property Connections watcher: Connections {
        target: snap.flickable
        function onContentYChanged() {
            const f = snap.flickable
            const offset = f.contentY - f.originY
            const delta = f.contentY - snap.last
            snap.last = f.contentY
            if (snap.animation.running || !(f.moving || f.flicking)) return
            if (delta < 0 && offset > 0 && offset < 100) snap.animation.restart()
        }
    }
}
