// Not `pragma ComponentBehavior: Bound`: Qt 6.4 refuses a bound component in a Loader, which shows the password's
// eye button in its field. Unbound, qmllint cannot tell that the components' and the preset chips' use of this
// file's ids is sound, so its unqualified-access check is off around them (marked below).
import QtQuick
import QtQuick.Layouts
import Korvalune

// The Xtream Codes tab: name, example providers, server address, user name and password.
ColumnLayout {
    id: form
    objectName: "xtreamForm"

    property LoginController controller
    readonly property bool busy: controller !== null && controller.validating
    property bool passwordHidden: true

    function submit() {
        if (busy || !controller) return false
        // Every field shows its error, not only the first one that fails.
        const results = [nameField.validate(), urlField.validate(), userField.validate(), passwordField.validate()]
        if (results.includes(false)) return false
        return controller.submitXtream(nameField.text, urlField.text, userField.text, passwordField.text)
    }

    spacing: 12
    Component.onCompleted: nameField.text = S.profileNameHint
    // The typed password does not outlive the form.
    Component.onDestruction: passwordField.text = ""

    LoginFormField {
        id: nameField
        objectName: "xtreamName"
        Layout.fillWidth: true
        label: S.profileName
        hint: S.profileNameHint
        icon: "person"
        rule: (t) => form.controller ? form.controller.requiredError(t) : ""
        fieldEnabled: !form.busy
    }
    Row {
        objectName: "presetChips"
        spacing: 8
        Layout.bottomMargin: 8
        // qmllint disable unqualified
        Repeater {
            model: form.controller ? form.controller.presets : []
            delegate: LoginPresetChip {
                required property var modelData
                objectName: "preset" + modelData.letter
                letter: modelData.letter
                label: modelData.label
                selected: urlField.text === modelData.url
                interactive: !form.busy
                onClicked: if (!form.busy) urlField.text = modelData.url
            }
        }
        // qmllint enable unqualified
    }
    LoginFormField {
        id: urlField
        objectName: "xtreamUrl"
        Layout.fillWidth: true
        label: S.serverUrl
        hint: S.serverUrlHint
        icon: "dns"
        inputHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoAutoUppercase
        rule: (t) => form.controller ? form.controller.serverAddressError(t) : ""
        fieldEnabled: !form.busy
    }
    LoginFormField {
        id: userField
        objectName: "xtreamUser"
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
        objectName: "xtreamPassword"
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
    LoginSubmitButton {
        objectName: "xtreamSubmit"
        Layout.fillWidth: true
        Layout.topMargin: 8
        busy: form.busy
        label: S.login
        onClicked: form.submit()
    }
}
