import QtQuick
import QtQuick.Controls
import Korvalune

// The quit confirmation of top-level pages, driven by a QuitGuard. An outside click does not close
// it; Escape answers "Annuler", which holds the focus when it opens.
Dialog {
    id: dialog
    property QuitGuard guard

    modal: true
    closePolicy: Popup.CloseOnEscape
    anchors.centerIn: Overlay.overlay
    width: Math.min(360, (parent ? parent.width : 360) - 48)
    title: S.quitApp
    background: Rectangle { color: AppColors.surface; radius: 16 }
    header: DialogTitle { text: dialog.title }

    Connections {
        target: dialog.guard
        function onDialogRequested() { dialog.open() }
    }
    onOpened: cancelButton.forceActiveFocus()
    onClosed: if (guard) guard.dialogClosed()

    contentItem: Text {
        text: S.quitAppConfirm
        color: AppColors.textSecondary
        font: AppTextStyles.bodyMedium.font
        wrapMode: Text.Wrap
    }
    footer: DialogButtonBox {
        background: null
        Button {
            id: cancelButton
            objectName: "quitCancel"
            text: S.cancel
            flat: true
            onClicked: dialog.close()
        }
        Button {
            id: quitButton
            objectName: "quitConfirm"
            text: S.quit
            flat: true
            // Drawn here: the style's own text colour would ignore a palette colour.
            contentItem: Text {
                text: quitButton.text
                font: quitButton.font
                color: "#FF5C5C"
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            onClicked: {
                dialog.close()
                Qt.quit()
            }
        }
    }
}
