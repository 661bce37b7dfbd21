import QtQuick
import QtQuick.Layouts
import Korvalune

// The playlist tab: a name and the playlist's address.
ColumnLayout {
    id: form
    objectName: "m3uForm"

    property LoginController controller
    readonly property bool busy: controller !== null && controller.validating

    function submit() {
        if (busy || !controller) return false
        const results = [nameField.validate(), urlField.validate()]
        if (results.includes(false)) return false
        return controller.submitM3u(nameField.text, urlField.text)
    }

    spacing: 12
    Component.onCompleted: nameField.text = S.m3uListName

    LoginFormField {
        id: nameField
        objectName: "m3uName"
        Layout.fillWidth: true
        label: S.profileName
        hint: S.m3uListName
        icon: "person"
        rule: (t) => form.controller ? form.controller.requiredError(t) : ""
        fieldEnabled: !form.busy
    }
    LoginFormField {
        id: urlField
        objectName: "m3uUrl"
        Layout.fillWidth: true
        label: S.m3uUrlLabel
        hint: S.m3uUrlHint
        icon: "link"
        inputHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoAutoUppercase
        rule: (t) => form.controller ? form.controller.playlistAddressError(t) : ""
        fieldEnabled: !form.busy
    }
    LoginInfoNote {
        Layout.fillWidth: true
        text: S.m3uInfoNote
    }
    LoginSubmitButton {
        objectName: "m3uSubmit"
        Layout.fillWidth: true
        Layout.topMargin: 8
        busy: form.busy
        label: S.importList
        onClicked: form.submit()
    }
}
