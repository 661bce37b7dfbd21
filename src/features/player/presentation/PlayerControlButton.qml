pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Korvalune

// The round button of the player's transport row. Pressed by a tap, or by the select keys through the
// app's key filter (as every button is); any other key passes on to the player.
T.AbstractButton {
    id: root

    property string iconName
    property real iconSize: 32
    property string tooltip: ""
    readonly property bool drawsOwnFocus: true

    hoverEnabled: true
    ToolTip.text: root.tooltip
    ToolTip.visible: (hovered || visualFocus) && root.tooltip.length > 0
    ToolTip.delay: 500

    implicitWidth: iconSize + 18
    implicitHeight: iconSize + 18
    focusPolicy: Qt.StrongFocus
    scale: activeFocus ? 1.15 : 1.0
    Behavior on scale { NumberAnimation { duration: 150 } }

    background: Item {
        // Two soft glows in the primary colour while focused.
        Repeater {
            model: 2
            Rectangle {
                id: glow
                required property int index
                anchors.centerIn: parent
                width: parent.width + (index + 1) * 10
                height: width
                radius: width / 2
                color: "transparent"
                border.width: 5
                border.color: Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.25 / (glow.index + 1))
                opacity: root.activeFocus ? 1 : 0
                Behavior on opacity { NumberAnimation { duration: 150 } }
            }
        }
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: root.activeFocus ? AppColors.primary : Qt.rgba(1, 1, 1, root.down ? 0.25 : root.hovered ? 0.2 : 0.12)
            border.width: root.activeFocus ? 3 : 1
            border.color: root.activeFocus ? "white" : Qt.rgba(1, 1, 1, 0.2)
            Behavior on color { ColorAnimation { duration: 150 } }
        }
    }

    contentItem: MaterialIcon {
        name: root.iconName
        size: root.iconSize
        color: "white"
    }
}
