pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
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
        // Empty, a field would put its cursor after the keyboard's direction and its placeholder after the
        // placeholder's own text; both start where the layout starts instead.
        horizontalAlignment: TextInput.AlignLeft
        focus: true
        enabled: root.enabled
        echoMode: root.obscureText ? TextInput.Password : TextInput.Normal
        passwordCharacter: "•"
        selectByMouse: true
        inputMethodHints: root.obscureText ? (Qt.ImhHiddenText | Qt.ImhNoPredictiveText | Qt.ImhSensitiveData) : Qt.ImhNone
        onTextEdited: { root._interacted = true; root.edited(text) }
        onAccepted: root.submitted(text)
        onEditingFinished: root.editingComplete()
        // The style's cursor restarts its blink at every move of the cursor, focused or not: a field emptied
        // after it had lost the focus (a search left by its back arrow) blinked its hidden cursor for good, and
        // the window drew two frames a second at rest. This one blinks only while it is shown.
        cursorDelegate: Rectangle {
            id: cursor
            color: field.Material.accentColor
            width: 2
            visible: field.activeFocus && !field.readOnly && field.selectionStart === field.selectionEnd
            Connections {
                target: field
                function onCursorPositionChanged() {
                    // A moving cursor stays drawn.
                    cursor.opacity = 1
                    if (blink.running) blink.restart()
                }
            }
            Timer {
                id: blink
                running: cursor.visible && interval > 0
                repeat: true
                // The linter takes the style hints for a plain object.
                // qmllint disable type
                interval: Qt.styleHints.cursorFlashTime / 2
                // qmllint enable type
                onTriggered: cursor.opacity = cursor.opacity > 0 ? 0 : 1
                onRunningChanged: cursor.opacity = 1
            }
        }
    }
    Text {
        id: errorLabel
        objectName: "errorText"
        horizontalAlignment: Text.AlignLeft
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
