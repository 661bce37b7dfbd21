import QtQuick
import QtQuick.Controls
import Korvalune

// The settings' yes-or-no question: cancel first, the confirming button second in its colour.
// `answered(true)` only from the confirming button; any other closing counts as no.
Dialog {
    id: dialog
    property string text
    property string confirmText
    property color confirmColor: "#FF5C5C"
    property bool confirmed: false
    signal answered(bool yes)

    parent: Overlay.overlay
    modal: true
    anchors.centerIn: parent
    width: Math.min(400, (parent ? parent.width : 400) - 32)
    background: Rectangle { color: AppColors.surface; radius: 16 }
    onAboutToShow: confirmed = false
    onOpened: cancelButton.forceActiveFocus()
    onClosed: answered(confirmed)
    header: Text {
        text: dialog.title
        padding: 20
        bottomPadding: 8
        color: AppColors.textPrimary
        font.family: AppTextStyles.titleMedium.family
        font.pixelSize: 17
        font.weight: Font.DemiBold
        wrapMode: Text.Wrap
    }
    contentItem: Text {
        text: dialog.text
        color: AppColors.textSecondary
        font.family: AppTextStyles.bodySmall.family
        font.pixelSize: 13
        wrapMode: Text.Wrap
    }
    footer: DialogButtonBox {
        background: null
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
            text: dialog.confirmText
            flat: true
            contentItem: Text {
                text: confirmButton.text
                font: confirmButton.font
                color: dialog.confirmColor
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            onClicked: { dialog.confirmed = true; dialog.close() }
        }
    }
}
