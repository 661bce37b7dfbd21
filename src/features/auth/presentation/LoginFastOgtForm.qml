// Not `pragma ComponentBehavior: Bound`: Qt 6.4 refuses a bound component in a Loader, which shows the password's
// eye button in its field. Unbound, qmllint cannot tell that the button's use of this file's ids is sound, so its
// unqualified-access check is off around it (marked below).
import QtQuick
import QtQuick.Layouts
import Korvalune

// The FastOGT tab: name, server address, user name, password and a note.
ColumnLayout {
    id: form
    objectName: "fastOgtForm"

    property LoginController controller
    readonly property bool busy: controller !== null && controller.validating
    property bool passwordHidden: true

    function submit() {
        if (busy || !controller) return false
        const results = [nameField.validate(), urlField.validate(), userField.validate(), passwordField.validate()]
        if (results.includes(false)) return false
        return controller.submitFastOgt(nameField.text, urlField.text, userField.text, passwordField.text)
    }

    spacing: 12
    Component.onCompleted: nameField.text = S.fastOgtName
    Component.onDestruction: passwordField.text = ""

    LoginFormField {
        id: nameField
        objectName: "fastOgtName"
        Layout.fillWidth: true
        label: S.profileName
        hint: S.fastOgtName
        icon: "person"
        rule: (t) => form.controller ? form.controller.requiredError(t) : ""
        fieldEnabled: !form.busy
    }
    LoginFormField {
        id: urlField
        objectName: "fastOgtUrl"
        Layout.fillWidth: true
        label: S.serverUrl
        hint: S.serverUrlHint
        icon: "dns"
        inputHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoAutoUppercase
        rule: (t) => form.controller ? form.controller.requiredError(t) : ""
        fieldEnabled: !form.busy
    }
    LoginFormField {
        id: userField
        objectName: "fastOgtUser"
        Layout.fillWidth: true
        label: S.username
        hint: S.usernameHint
        icon: "account_circle"
        inputHints: Qt.ImhNoAutoUppercase
        rule: (t) => form.controller ? form.controller.requiredError(t) : ""
        fieldEnabled: !form.busy
    }
    LoginFormField {
        id: passwordField
        objectName: "fastOgtPassword"
        Layout.fillWidth: true
        label: S.passwordLabel
        hint: "••••••••"
        icon: "lock"
        obscure: form.passwordHidden
        rule: (t) => form.controller ? form.controller.requiredError(t) : ""
        fieldEnabled: !form.busy
        // qmllint disable unqualified
        trailing: Component {
            LoginEyeButton {
                hidden: form.passwordHidden
                onToggled: form.passwordHidden = !form.passwordHidden
            }
        }
        // qmllint enable unqualified
    }
    LoginInfoNote {
        Layout.fillWidth: true
        Layout.topMargin: 4
        text: S.fastOgtInfoNote
    }
    LoginSubmitButton {
        objectName: "fastOgtSubmit"
        Layout.fillWidth: true
        Layout.topMargin: 8
        busy: form.busy
        label: S.login
        onClicked: form.submit()
    }
}
