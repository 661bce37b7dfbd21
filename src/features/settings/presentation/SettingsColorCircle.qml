import QtQuick
import QtQuick.Templates as T
import Qt5Compat.GraphicalEffects
import Korvalune

// One accent swatch: a 36 px circle with a check when selected, a border and a glow when selected or
// focused (white and wider while focused), changes animated over 200 ms.
T.AbstractButton {
    id: circle
    property color swatch
    property bool selected: false
    // Mirrors whether the swatch has the focus.
    property bool focused: false
    readonly property bool drawsOwnFocus: true
    readonly property real borderWidth: focused ? 3 : selected ? 2.5 : 0
    readonly property color borderColor: focused ? "white" : AppColors.textPrimary

    onActiveFocusChanged: if (focused !== activeFocus) focused = activeFocus
    focusPolicy: Qt.StrongFocus
    implicitWidth: 36
    implicitHeight: 36

    background: Item {
        RectangularGlow {
            anchors.fill: fill
            visible: circle.selected || circle.focused
            glowRadius: 8
            spread: 0.1
            cornerRadius: width / 2 + glowRadius
            color: Qt.rgba(circle.swatch.r, circle.swatch.g, circle.swatch.b, 0.4)
        }
        Rectangle {
            id: fill
            anchors.fill: parent
            radius: width / 2
            color: circle.swatch
            border.width: circle.borderWidth
            border.color: circle.borderColor
            Behavior on border.width { NumberAnimation { duration: 200 } }
            Behavior on border.color { ColorAnimation { duration: 200 } }
            Behavior on color { ColorAnimation { duration: 200 } }
        }
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            visible: circle.down || circle.hovered
            color: Qt.rgba(circle.swatch.r, circle.swatch.g, circle.swatch.b, 0.3)
        }
    }
    contentItem: Item {
        MaterialIcon {
            anchors.centerIn: parent
            visible: circle.selected
            name: "check"
            size: 18
            color: "white"
        }
    }
}
