import QtQuick
import QtQuick.Controls
import Korvalune

// A modal sheet of the player on the theme's sheet colour with rounded top corners. While it is open
// the controls stay up when `holdsControls` (it calls `showControls`, then `cancelHideTimer`); when it
// closes, by a choice or a dismissal, it calls `scheduleHide`. It destroys itself once closed unless
// `keepAfterClose` is set.
Popup {
    id: sheet

    property var showControls: null
    property var cancelHideTimer: null
    property var scheduleHide: null
    property bool holdsControls: true
    property bool keepAfterClose: false
    default property alias content: column.data

    modal: true
    width: parent ? Math.min(parent.width, 640) : 400
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? Math.max(0, parent.height - implicitHeight) : 0
    padding: 0
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    background: Item {}

    Component.onCompleted: {
        if (showControls) sheet.showControls.call(sheet)
        if (holdsControls && cancelHideTimer) sheet.cancelHideTimer.call(sheet)
    }
    onClosed: {
        if (scheduleHide) sheet.scheduleHide.call(sheet)
        if (!keepAfterClose) destroy()
    }
    onOpened: {
        const first = column.firstFocusable(column)
        if (first) first.forceActiveFocus(Qt.TabFocusReason)
    }

    contentItem: Rectangle {
        implicitHeight: column.implicitHeight + 40
        color: AppColors.surface
        radius: 20
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 20; color: parent.color }

        Column {
            id: column
            anchors.fill: parent
            anchors.margins: 20
            spacing: 12

            function firstFocusable(item) {
                for (let i = 0; i < item.children.length; ++i) {
                    const child = item.children[i]
                    if (!child.visible) continue
                    if (child.focusPolicy !== undefined && child.focusPolicy !== Qt.NoFocus) return child
                    const inner = firstFocusable(child)
                    if (inner) return inner
                }
                return null
            }
        }
    }
}
