import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvalune

// A labelled field of the account form: icon, label, the keyboard-and-remote text field with its rule,
// a red border while it shows a rule's message, and for the password an eye that shows or hides it.
FocusScope {
    id: root
    property string label
    property string icon
    property alias text: input.text
    property alias validator: input.validator
    property alias obscureText: input.obscureText
    property alias inputMethodHints: input.inputMethodHints
    property bool showEye: false
    property bool eyeCrossed: true
    signal submitted()
    signal eyeClicked()

    function validate() { return input.validate() }

    implicitHeight: column.implicitHeight
    activeFocusOnTab: true

    ColumnLayout {
        id: column
        width: parent.width
        spacing: 6
        Text {
            text: root.label
            color: AppColors.textSecondary
            font.family: AppTextStyles.bodyMedium.family
            font.pixelSize: 13
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            MaterialIcon {
                Layout.alignment: Qt.AlignTop
                Layout.topMargin: 10
                name: root.icon
                size: 20
                color: AppColors.textSecondary
            }
            TvTextField {
                id: input
                Layout.fillWidth: true
                focus: true
                autovalidateMode: "disabled"
                color: AppColors.textPrimary
                onSubmitted: root.submitted()
                field.background: Rectangle {
                    implicitHeight: 44
                    radius: 10
                    color: AppColors.surface
                    border.width: input.errorText !== "" || input.field.activeFocus ? 2 : 1
                    border.color: input.errorText !== "" ? "#FF5C5C"
                                : (input.field.activeFocus ? AppColors.focusRing : AppColors.surfaceVariant)
                }
            }
            ToolButton {
                visible: root.showEye
                Layout.alignment: Qt.AlignTop
                focusPolicy: Qt.NoFocus
                contentItem: MaterialIcon {
                    name: root.eyeCrossed ? "visibility_off" : "visibility"
                    size: 20
                    color: AppColors.textSecondary
                }
                onClicked: root.eyeClicked()
            }
        }
    }
}
