import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvalune

// A field of the add-friend form: a leading icon and the keyboard-and-remote text field. `validator`
// filters what can be typed (it is the text input's, not a rule with a message).
FocusScope {
    id: root
    property string icon
    property alias text: input.text
    property alias placeholderText: input.placeholderText
    property alias maximumLength: input.maximumLength
    property alias inputMethodHints: input.inputMethodHints
    property alias font: input.font
    property alias validator: input.field.validator
    property alias input: input
    signal submitted()

    implicitHeight: input.implicitHeight
    activeFocusOnTab: true

    RowLayout {
        anchors.fill: parent
        spacing: 0
        TvTextField {
            id: input
            Layout.fillWidth: true
            focus: true
            color: AppColors.textPrimary
            onSubmitted: root.submitted()
            // Text and hint centred on the icon's line, clear of it on whichever side it sits.
            field.leftPadding: root.LayoutMirroring.enabled ? 14 : 44
            field.rightPadding: root.LayoutMirroring.enabled ? 44 : 14
            field.topPadding: 0
            field.bottomPadding: 0
            field.verticalAlignment: TextInput.AlignVCenter
            field.placeholderTextColor: AppColors.textSecondary
            field.background: Rectangle {
                implicitHeight: 48
                radius: 10
                color: AppColors.surface
                border.width: input.field.activeFocus ? 2 : 1
                border.color: input.field.activeFocus ? AppColors.focusRing : AppColors.surfaceVariant
                MaterialIcon {
                    anchors.left: parent.left
                    anchors.leftMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    name: root.icon
                    size: 20
                    color: AppColors.textSecondary
                }
            }
        }
    }
}
