import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Korvalune

// An example provider of the Xtream Codes form: a one-letter badge, its label as a tooltip; drawn
// as selected when the address field holds its address.
T.AbstractButton {
    id: root

    property string letter
    property string label
    property bool selected: false
    property bool interactive: true

    implicitWidth: 40
    implicitHeight: 40
    focusPolicy: Qt.StrongFocus
    enabled: interactive

    background: Rectangle {
        radius: 10
        color: root.down ? AppColors.withAlpha(AppColors.accent, 0.3)
             : root.selected ? AppColors.withAlpha(AppColors.accent, 0.18) : AppColors.surfaceVariant
        border.width: root.selected ? 2 : 1
        border.color: root.selected ? AppColors.accent : AppColors.withAlpha(AppColors.textSecondary, 0.3)
        opacity: root.interactive ? 1 : 0.5
        Behavior on color { ColorAnimation { duration: 200 } }
        Behavior on border.color { ColorAnimation { duration: 200 } }
    }
    contentItem: Text {
        text: root.letter
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        color: root.selected ? AppColors.accent : AppColors.textPrimary
        font.pixelSize: 16
        font.weight: Font.Bold
    }
    ToolTip.visible: root.hovered || root.activeFocus
    ToolTip.text: root.label
    ToolTip.delay: 300
}
