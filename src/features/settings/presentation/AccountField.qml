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
        // The icon and the eye sit inside the box, and the text keeps clear of both and of its edges.
        TvTextField {
            id: input
            readonly property bool mirrored: root.LayoutMirroring.enabled
            readonly property real startInset: 12 + 20 + 10
            readonly property real endInset: root.showEye ? 44 : 14
            Layout.fillWidth: true
            focus: true
            autovalidateMode: "disabled"
            color: AppColors.textPrimary
            onSubmitted: root.submitted()
            field.leftPadding: mirrored ? endInset : startInset
            field.rightPadding: mirrored ? startInset : endInset
            field.topPadding: 0
            field.bottomPadding: 0
            field.verticalAlignment: TextInput.AlignVCenter
            field.background: Rectangle {
                implicitHeight: 44
                radius: 10
                color: AppColors.surface
                border.width: input.errorText !== "" || input.field.activeFocus ? 2 : 1
                border.color: input.errorText !== "" ? "#FF5C5C"
                            : (input.field.activeFocus ? AppColors.focusRing : AppColors.surfaceVariant)
            }
            MaterialIcon {
                objectName: "accountFieldIcon"
                anchors.left: parent.left
                anchors.leftMargin: 12
                y: input.field.y + (input.field.height - height) / 2
                name: root.icon
                size: 20
                color: AppColors.textSecondary
            }
            ToolButton {
                visible: root.showEye
                anchors.right: parent.right
                anchors.rightMargin: 2
                y: input.field.y + (input.field.height - height) / 2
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
