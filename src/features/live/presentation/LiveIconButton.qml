import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Korvalune

// An icon action of the live title bar, with its tooltip and an optional badge at its top right.
T.AbstractButton {
    id: button
    property string iconName
    property string tooltip
    property color iconColor: AppColors.textPrimary
    property string badge: ""
    property color badgeColor: "#4A9EFF"
    // True while the button's own menu is open: its tooltip would lie over the menu's first entry.
    property bool menuOpen: false

    implicitWidth: 40
    implicitHeight: 40
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    Accessible.name: tooltip

    // Set by a click until the pointer (and the keyboard focus) leaves: what the click opens (a page, a sheet) comes up under the
    // pointer, and the tooltip would stay drawn over it.
    property bool tipDismissed: false

    ToolTip.text: tooltip
    ToolTip.visible: (hovered || visualFocus) && tooltip.length > 0 && !menuOpen && !tipDismissed && visible
    ToolTip.delay: 500

    Connections {
        target: button
        function onClicked() { button.tipDismissed = true }
        function onHoveredChanged() { if (!button.hovered && !button.visualFocus) button.tipDismissed = false }
        function onVisualFocusChanged() { if (!button.hovered && !button.visualFocus) button.tipDismissed = false }
    }

    background: Rectangle {
        radius: 20
        color: button.down ? Qt.rgba(AppColors.textPrimary.r, AppColors.textPrimary.g, AppColors.textPrimary.b, 0.12)
             : button.hovered ? Qt.rgba(AppColors.textPrimary.r, AppColors.textPrimary.g, AppColors.textPrimary.b, 0.06)
             : "transparent"
    }
    contentItem: MaterialIcon {
        name: button.iconName
        size: 22
        color: button.enabled ? button.iconColor : Qt.rgba(button.iconColor.r, button.iconColor.g, button.iconColor.b, 0.6)
    }
    Rectangle {
        objectName: "badge"
        visible: button.badge !== ""
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.rightMargin: 1
        anchors.topMargin: 2
        height: 16
        width: Math.max(16, badgeText.implicitWidth + 8)
        radius: 8
        color: button.badgeColor
        Text {
            id: badgeText
            anchors.centerIn: parent
            text: button.badge
            color: "white"
            font.family: AppTextStyles.bodySmall.family
            font.pixelSize: 10
            font.weight: Font.DemiBold
        }
    }
}
