import QtQuick
import QtQuick.Window
import Korvalune

// The frame around the control that has the keyboard focus, for the whole window: one per window, put
// in the window's root item above the popup layer, following the control wherever it moves. A gap of
// the page's own colour keeps it apart from the control, so it shows on filled and gradient buttons.
Item {
    id: root
    objectName: "focusFrame"

    readonly property real gap: 3
    readonly property real line: 2.5
    readonly property bool shown: KeyboardFocus.frameItem !== null && KeyboardFocus.frameWindow === Window.window

    anchors.fill: parent
    // The popup layer of Qt Quick Controls sits at 1000001.
    z: 2000000
    visible: shown

    Item {
        id: clipArea
        readonly property rect area: root.mapFromItem(null, KeyboardFocus.frameClip)
        x: area.x
        y: area.y
        width: area.width
        height: area.height
        clip: true

        // Kept inside the window: a control flush with its edge gets the frame over its own border.
        Rectangle {
            objectName: "focusFrameLine"
            readonly property rect target: root.mapFromItem(null, KeyboardFocus.frameRect)
            readonly property real reach: root.gap + root.line
            readonly property real x0: Math.max(0, target.x - reach)
            readonly property real y0: Math.max(0, target.y - reach)
            readonly property real x1: Math.min(root.width, target.x + target.width + reach)
            readonly property real y1: Math.min(root.height, target.y + target.height + reach)
            x: x0 - clipArea.x
            y: y0 - clipArea.y
            width: x1 - x0
            height: y1 - y0
            radius: KeyboardFocus.frameRadius + reach
            color: "transparent"
            border.width: root.line
            border.color: AppColors.focusRing
            antialiasing: true
        }
    }
}
