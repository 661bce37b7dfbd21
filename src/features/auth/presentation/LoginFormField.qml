import QtQuick
import QtQuick.Layouts
import Korvalune

// A labelled field of the sign-in forms. The rule (text -> "" or "required", "httpOnly",
// "invalidUrl") is checked only by validate(), when the form is submitted. Return moves on to the
// next field (on the last one, to the submit button).
ColumnLayout {
    id: root

    property alias text: input.text
    property alias input: input
    property string label
    property string hint
    property string icon
    property bool obscure: false
    property int inputHints: Qt.ImhNone
    property var rule: null
    property bool fieldEnabled: true
    // An element drawn at the end of the field (the password's eye button).
    property Component trailing: null
    readonly property string errorText: input.errorText

    function validate() { return input.validate() }
    function holds(item) {
        for (let p = item; p; p = p.parent) if (p === root) return true
        return false
    }
    function messageFor(code) {
        switch (code) {
        case "required": return S.requiredField
        case "httpOnly": return "Seuls HTTP et HTTPS sont autorisés"
        case "invalidUrl": return S.invalidUrl
        default: return ""
        }
    }

    spacing: 6

    Text {
        horizontalAlignment: Text.AlignLeft
        text: root.label
        leftPadding: 4
        color: AppColors.accent
        font.pixelSize: AppTextStyles.bodySmall.font.pixelSize
        font.weight: Font.DemiBold
        textFormat: Text.PlainText
        Layout.fillWidth: true
        elide: Text.ElideRight
    }

    TvTextField {
        id: input
        Layout.fillWidth: true
        placeholderText: root.hint
        obscureText: root.obscure
        enabled: root.fieldEnabled
        inputMethodHints: root.inputHints
        validator: (t) => root.messageFor(root.rule ? root.rule(t) : "")
        field.leftPadding: 40
        field.rightPadding: root.trailing ? 48 : 12
        field.placeholderTextColor: AppColors.withAlpha(AppColors.textSecondary, 0.5)
        field.color: AppColors.textPrimary
        // To the next field, past this field's own trailing button.
        onSubmitted: {
            let next = input.field.nextItemInFocusChain(true)
            while (next && next !== input.field && root.holds(next)) next = next.nextItemInFocusChain(true)
            if (next) next.forceActiveFocus(Qt.TabFocusReason)
        }

        MaterialIcon {
            name: root.icon
            size: 20
            color: AppColors.textSecondary
            x: 10
            y: (input.field.height - height) / 2
        }
        Loader {
            sourceComponent: root.trailing
            active: root.trailing !== null
            anchors.right: parent.right
            anchors.rightMargin: 4
            y: (input.field.height - height) / 2
        }
    }
}
