import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvalune

// The viewer's own friend code on the brand gradient, selectable, with a button that copies it.
Rectangle {
    id: card
    objectName: "friendCodeCard"

    property string code
    // After a copy: the screen shows `text` in a snack bar for a second.
    signal copied(string text)

    implicitHeight: column.implicitHeight + 40
    radius: 16
    gradient: Gradient {
        orientation: Gradient.Horizontal
        GradientStop { position: 0; color: "#4A9EFF" }
        GradientStop { position: 1; color: "#8B5CF6" }
    }

    FriendCodeCopier { id: copier }

    ColumnLayout {
        id: column
        anchors.centerIn: parent
        width: parent.width - 40
        spacing: 10
        Text {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: S.myFriendCode
            color: "white"
            opacity: 0.9
            wrapMode: Text.Wrap
            font.family: AppTextStyles.bodyMedium.family
            font.pixelSize: 14
        }
        TextEdit {
            objectName: "friendCodeText"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: card.code
            textFormat: TextEdit.PlainText
            readOnly: true
            selectByMouse: true
            activeFocusOnPress: false
            color: "white"
            selectionColor: AppColors.withAlpha("black", 0.35)
            wrapMode: TextEdit.WrapAnywhere
            font.family: "JetBrains Mono"
            font.pixelSize: 28
            font.weight: Font.Bold
            font.letterSpacing: 3
        }
        Button {
            id: copyButton
            objectName: "friendCodeCopy"
            Layout.alignment: Qt.AlignHCenter
            // The confirmation's words without its exclamation mark.
            text: S.friendCodeCopied.replace(/!/g, "")
            onClicked: {
                copier.copy(card.code)
                card.copied(S.friendCodeCopied)
            }
            background: Rectangle {
                radius: 10
                color: copyButton.down ? Qt.rgba(1, 1, 1, 0.2) : "transparent"
                border.width: 1.5
                border.color: "white"
            }
            contentItem: RowLayout {
                spacing: 8
                MaterialIcon { name: "content_copy"; size: 18; color: "white" }
                Text {
                    text: copyButton.text
                    color: "white"
                    elide: Text.ElideRight
                    font.family: AppTextStyles.bodyMedium.family
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                }
            }
        }
    }
}
