import QtQuick
import QtQuick.Controls
import Korvalune

// The settings' yes-or-no question: cancel first, the confirming button second in its colour.
// `answered(true)` only from the confirming button; any other closing counts as no. Every text takes its
// width from the dialog's, so the dialog's size never waits on its own content.
Popup {
    id: dialog
    property string title
    property string text
    property string confirmText
    property color confirmColor: "#FF5C5C"
    property bool confirmed: false
    readonly property real innerWidth: width - leftPadding - rightPadding
    signal answered(bool yes)

    parent: Overlay.overlay
    modal: true
    anchors.centerIn: parent
    width: Math.min(400, (parent ? parent.width : 400) - 32)
    padding: 20
    bottomPadding: 8
    background: Rectangle { color: AppColors.surface; radius: 16 }
    onAboutToShow: confirmed = false
    onOpened: cancelButton.forceActiveFocus()
    onClosed: answered(confirmed)
    contentItem: Column {
        spacing: 12
        Text {
            horizontalAlignment: Text.AlignLeft
            width: dialog.innerWidth
            text: dialog.title
            color: AppColors.textPrimary
            font.family: AppTextStyles.titleMedium.family
            font.pixelSize: 17
            font.weight: Font.DemiBold
            wrapMode: Text.Wrap
        }
        Text {
            horizontalAlignment: Text.AlignLeft
            width: dialog.innerWidth
            text: dialog.text
            color: AppColors.textSecondary
            font.family: AppTextStyles.bodySmall.family
            font.pixelSize: 13
            wrapMode: Text.Wrap
        }
        Item {
            width: dialog.innerWidth
            height: 48
            Row {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4
                Button {
                    id: cancelButton
                    objectName: "confirmCancel"
                    text: S.cancel
                    flat: true
                    onClicked: dialog.close()
                }
                Button {
                    id: confirmButton
                    objectName: "confirmAccept"
                    width: Math.min(implicitWidth, dialog.innerWidth - cancelButton.width - 4)
                    text: dialog.confirmText
                    flat: true
                    contentItem: Text {
                        text: confirmButton.text
                        font: confirmButton.font
                        color: dialog.confirmColor
                        elide: Text.ElideRight
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }
                    onClicked: { dialog.confirmed = true; dialog.close() }
                }
            }
        }
    }
}
