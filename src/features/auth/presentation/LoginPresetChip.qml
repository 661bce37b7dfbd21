import QtQuick
import QtQuick.Controls
import Korvalune

// An example provider of the Xtream Codes form: a one-letter badge, its label as a tooltip; drawn
// as selected when the address field holds its address.
Item {
    id: root

    property string letter
    property string label
    property bool selected: false
    property bool interactive: true

    signal pressed()

    implicitWidth: 40
    implicitHeight: 40
    activeFocusOnTab: interactive

    Rectangle {
        anchors.fill: parent
        radius: 10
        color: root.selected ? AppColors.withAlpha(AppColors.accent, 0.18) : AppColors.surfaceVariant
        border.width: root.selected || root.activeFocus ? 2 : 1
        border.color: root.selected || root.activeFocus ? AppColors.accent : AppColors.withAlpha(AppColors.textSecondary, 0.3)
        opacity: root.interactive ? 1 : 0.5
        Behavior on color { ColorAnimation { duration: 200 } }
        Behavior on border.color { ColorAnimation { duration: 200 } }

        Text {
            anchors.centerIn: parent
            text: root.letter
            color: root.selected ? AppColors.accent : AppColors.textPrimary
            font.pixelSize: 16
            font.weight: Font.Bold
        }
    }
    HoverHandler { id: hover }
    ToolTip.visible: hover.hovered || root.activeFocus
    ToolTip.text: root.label
    ToolTip.delay: 300

    TapHandler { enabled: root.interactive; onTapped: root.pressed() }
    KeyActivation { enabled: root.interactive; onActivated: root.pressed() }
}
