pragma ComponentBehavior: Bound

import QtQuick
import Korvalune

// A tab whose content is built once it is ready and then kept; a pulsing skeleton before that.
Item {
    id: root

    property bool ready: false
    property Component content
    property bool _built: false
    onReadyChanged: if (ready) _built = true
    Component.onCompleted: if (ready) _built = true

    // Made here rather than by a Loader, which in Qt 6.4 refuses a component bound to the file declaring it
    // (as the screens' tabs are). The scope keeps the content's own focus inside the tab, as a loader does.
    property Item _item: null
    on_BuiltChanged: _make()
    onContentChanged: _make()
    function _make() {
        if (_item) {
            _item.destroy()
            _item = null
        }
        if (!_built || !content) return
        // Sized by bindings given at creation: anchoring it afterwards crashes Qt 6.4's compiled QML.
        const made = content.createObject(holder, { width: Qt.binding(() => holder.width),
                                                     height: Qt.binding(() => holder.height) }) as Item
        if (!made) return
        _item = made
    }
    FocusScope {
        id: holder
        anchors.fill: parent
    }
    TabShimmer {
        anchors.fill: parent
        visible: !root._built
    }

    component TabShimmer: Item {
        id: skeleton
        property real a: 0
        readonly property color block: AppColors.withAlpha(AppColors.surfaceVariant, 0.3 + 0.4 * a)
        clip: true
        NumberAnimation {
            target: skeleton
            property: "a"
            from: 0; to: 1; duration: 1200; loops: Animation.Infinite
            easing.type: Easing.InOutQuad
            running: skeleton.visible
        }
        Column {
            width: parent.width
            spacing: 0
            Rectangle { width: 180; height: 22; radius: 10; color: skeleton.block }
            Item { width: 1; height: 16 }
            Rectangle { width: parent.width; height: 100; radius: 10; color: skeleton.block }
            Item { width: 1; height: 16 }
            Row {
                width: parent.width
                spacing: 12
                Rectangle { width: (parent.width - 12) / 2; height: 80; radius: 10; color: skeleton.block }
                Rectangle { width: (parent.width - 12) / 2; height: 80; radius: 10; color: skeleton.block }
            }
            Item { width: 1; height: 16 }
            Rectangle { width: 140; height: 22; radius: 10; color: skeleton.block }
            Item { width: 1; height: 12 }
            Column {
                width: parent.width
                spacing: 8
                Repeater {
                    model: 3
                    Rectangle { width: parent.width; height: 60; radius: 10; color: skeleton.block }
                }
            }
        }
    }
}
