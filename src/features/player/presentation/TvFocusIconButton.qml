import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Korvalune

// The small icon button of the player's bottom bar and sheets. Pressed by a tap or the select keys
// (through the app's key filter); other keys pass on.
T.AbstractButton {
    id: root

    property string iconName
    property string tooltip: ""
    // Unset: dimmed white.
    property color iconColor: Qt.rgba(1, 1, 1, 0.7)
    readonly property bool drawsOwnFocus: true
    readonly property string tooltipText: tooltip

    implicitWidth: 18 + 16
    implicitHeight: 18 + 16
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true

    ToolTip.text: root.tooltipText
    ToolTip.visible: (hovered || visualFocus) && root.tooltipText.length > 0
    ToolTip.delay: 500

    background: Rectangle {
        radius: 8
        color: root.activeFocus ? Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.3)
                                : root.hovered ? Qt.rgba(1, 1, 1, 0.14) : "transparent"
        border.width: root.activeFocus ? 2 : 0
        border.color: AppColors.primary
    }

    contentItem: MaterialIcon {
        name: root.iconName
        size: 18
        color: root.activeFocus || root.hovered ? "white" : root.iconColor
    }
}
