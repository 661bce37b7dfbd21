import QtQuick
import QtQuick.Controls
import Korvalune

// The channel selector's input: a name, an address and the apply button. `apply(name, address)` is the
// sheet's; an error it reports shows under the address.
Column {
    id: input

    property string errorText: ""
    signal apply(string name, string address)

    spacing: 12

    TvTextField {
        id: nameField
        objectName: "channelNameField"
        width: parent.width
        placeholderText: S.channelNameHint
    }
    TvTextField {
        id: urlField
        objectName: "streamUrlField"
        width: parent.width
        placeholderText: S.streamUrlHint
        inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoAutoUppercase
        onEdited: input.errorText = ""
        onSubmitted: input.apply(nameField.text, urlField.text)
    }
    Text {
        objectName: "streamUrlError"
        horizontalAlignment: Text.AlignLeft
        visible: input.errorText !== ""
        width: parent.width
        text: input.errorText
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: AppColors.error
        font.family: AppTextStyles.bodySmall.family
        font.pixelSize: 12
    }
    Button {
        objectName: "applyStreamButton"
        width: parent.width
        text: S.apply
        highlighted: true
        onClicked: input.apply(nameField.text, urlField.text)
    }
}
