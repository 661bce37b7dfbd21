import QtQuick
import QtQuick.Controls
import Korvalune

// The text input of keyboard and remote screens. With a validator (text -> error text or "") the
// error shows under the field following `autovalidateMode`: "disabled", "always" or
// "onUserInteraction"; without one no error text ever shows.
FocusScope {
    id: root

    property alias text: field.text
    property alias placeholderText: field.placeholderText
    property alias field: field
    property alias maximumLength: field.maximumLength
    property alias horizontalAlignment: field.horizontalAlignment
    property alias inputMethodHints: field.inputMethodHints
    property alias font: field.font
    property alias color: field.color
    property bool obscureText: false
    property bool enabled: true
    property var validator: null
    property string autovalidateMode: "disabled"
    property bool _interacted: false
    readonly property string errorText: {
        if (!validator) return ""
        if (autovalidateMode === "always" || (autovalidateMode === "onUserInteraction" && _interacted)) return _error
        return _shownError
    }
    property string _shownError: ""
    readonly property string _error: validator ? (validator.call(null, field.text) || "") : ""

    signal submitted(string text)
    signal edited(string text)
    signal editingComplete()

    // Validates now, as a form would on submit; returns whether the text is valid.
    function validate() {
        _shownError = _error
        return _error === ""
    }

    activeFocusOnTab: true
    implicitWidth: field.implicitWidth
    implicitHeight: field.implicitHeight + (errorLabel.visible ? errorLabel.implicitHeight + 4 : 0)

    TextField {
        id: field
        width: parent.width
        focus: true
        enabled: root.enabled
        echoMode: root.obscureText ? TextInput.Password : TextInput.Normal
        passwordCharacter: "•"
        selectByMouse: true
        inputMethodHints: root.obscureText ? (Qt.ImhHiddenText | Qt.ImhNoPredictiveText | Qt.ImhSensitiveData) : Qt.ImhNone
        onTextEdited: { root._interacted = true; root.edited(text) }
        onAccepted: root.submitted(text)
        onEditingFinished: root.editingComplete()
    }
    Text {
        id: errorLabel
        objectName: "errorText"
        anchors.top: field.bottom
        anchors.topMargin: 4
        width: parent.width
        visible: root.errorText !== ""
        text: root.errorText
        textFormat: Text.PlainText
        color: "#FF5C5C"
        font.pixelSize: 12
        wrapMode: Text.Wrap
    }
}
