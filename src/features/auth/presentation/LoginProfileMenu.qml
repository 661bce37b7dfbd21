import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvalune

// The saved profile's menu, a sheet from the bottom of the page: "Lancer" signs in with it, the
// delete entry asks for confirmation first.
Item {
    id: root

    property LoginController controller
    property var profileId: 0
    property string profileName
    property string icon: "cast"
    readonly property bool menuOpen: sheet.opened || sheet.visible
    readonly property bool confirmOpen: confirm.visible

    function openFor(id, name, menuIcon) {
        profileId = id
        profileName = name
        icon = menuIcon
        sheet.open()
    }

    Popup {
        id: sheet
        objectName: "profileMenuSheet"
        parent: Overlay.overlay
        modal: true
        width: parent ? Math.min(parent.width, 560) : 400
        x: parent ? (parent.width - width) / 2 : 0
        // 1 while hidden below the page, 0 when fully up: the panel slides, the popup stays in place.
        property real slide: 0
        y: parent ? Math.max(0, parent.height - implicitHeight) : 0
        padding: 0
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        onOpened: launchItem.forceActiveFocus()

        enter: Transition { NumberAnimation { property: "slide"; from: 1; to: 0; duration: 220; easing.type: Easing.OutCubic } }
        exit: Transition { NumberAnimation { property: "slide"; from: 0; to: 1; duration: 180; easing.type: Easing.InCubic } }

        background: Rectangle {
            transform: Translate { y: sheet.slide * sheet.height }
            color: AppColors.surface
            radius: 20
            Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 20; color: parent.color }
        }
        contentItem: ColumnLayout {
            transform: Translate { y: sheet.slide * sheet.height }
            spacing: 0
            RowLayout {
                Layout.fillWidth: true
                Layout.margins: 20
                spacing: 12
                MaterialIcon { objectName: "profileMenuIcon"; name: root.icon; size: 28; Layout.preferredWidth: 28; Layout.preferredHeight: 28; color: AppColors.accent }
                Text {
                    horizontalAlignment: Text.AlignLeft
                    Layout.fillWidth: true
                    text: root.profileName
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: AppColors.textPrimary
                    font.pixelSize: AppTextStyles.titleLarge.font.pixelSize
                    font.weight: Font.DemiBold
                }
            }
            Rectangle { Layout.fillWidth: true; height: 1; color: AppColors.withAlpha(AppColors.textSecondary, 0.2) }
            ItemDelegate {
                id: launchItem
                objectName: "profileMenuLaunch"
                focusPolicy: Qt.StrongFocus
                Layout.fillWidth: true
                contentItem: RowLayout {
                    spacing: 16
                    MaterialIcon { name: "play_circle_filled"; size: 28; Layout.preferredWidth: 28; Layout.preferredHeight: 28; color: "#22C55E" }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Text { objectName: "profileMenuLaunchTitle"; horizontalAlignment: Text.AlignLeft; Layout.fillWidth: true; text: "Lancer"; color: AppColors.textPrimary; font.pixelSize: AppTextStyles.bodyLarge.font.pixelSize; font.weight: Font.DemiBold }
                        Text { objectName: "profileMenuLaunchSubtitle"; horizontalAlignment: Text.AlignLeft; Layout.fillWidth: true; text: "Se connecter à ce profil"; color: AppColors.textSecondary; font.pixelSize: AppTextStyles.bodySmall.font.pixelSize }
                    }
                }
                onClicked: {
                    sheet.close()
                    if (!root.controller) return
                    // A password the secure store could not give back is asked for, never sent empty.
                    if (root.controller.needsPassword(root.profileId)) passwordPrompt.open()
                    else root.controller.switchProfile(root.profileId)
                }
            }
            ItemDelegate {
                id: deleteItem
                objectName: "profileMenuDelete"
                focusPolicy: Qt.StrongFocus
                Layout.fillWidth: true
                Layout.bottomMargin: 12
                contentItem: RowLayout {
                    spacing: 16
                    MaterialIcon { name: "delete"; size: 28; Layout.preferredWidth: 28; Layout.preferredHeight: 28; color: "#FF5C5C" }
                    Text { horizontalAlignment: Text.AlignLeft; Layout.fillWidth: true; text: S["delete"]; color: "#FF5C5C"; font.pixelSize: AppTextStyles.bodyLarge.font.pixelSize; font.weight: Font.DemiBold }
                }
                onClicked: {
                    sheet.close()
                    confirm.open()
                }
            }
        }
    }

    Dialog {
        id: passwordPrompt
        objectName: "profilePasswordDialog"
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        width: parent ? Math.min(380, parent.width - 48) : 360
        title: root.profileName
        background: Rectangle { color: AppColors.surface; radius: 16 }
        header: DialogTitle { text: passwordPrompt.title }
        onOpened: {
            passwordField.text = ""
            passwordField.forceActiveFocus()
        }
        function submit() {
            if (passwordField.text === "") return
            const typed = passwordField.text
            passwordField.text = ""
            passwordPrompt.close()
            if (root.controller) root.controller.switchProfileWithPassword(root.profileId, typed)
        }
        contentItem: ColumnLayout {
            spacing: 12
            Text {
                horizontalAlignment: Text.AlignLeft
                Layout.fillWidth: true
                text: S.profilePasswordUnreadable
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: AppColors.textSecondary
                font: AppTextStyles.bodyMedium.font
            }
            TextField {
                id: passwordField
                objectName: "profilePasswordField"
                Layout.fillWidth: true
                echoMode: TextInput.Password
                placeholderText: S.passwordLabel
                onAccepted: passwordPrompt.submit()
            }
        }
        footer: DialogButtonBox {
            background: null
            Button {
                objectName: "profilePasswordCancel"
                text: S.cancel
                flat: true
                onClicked: passwordPrompt.close()
            }
            Button {
                objectName: "profilePasswordConfirm"
                text: S.login
                flat: true
                enabled: passwordField.text !== ""
                onClicked: passwordPrompt.submit()
            }
        }
    }

    Dialog {
        id: confirm
        objectName: "deleteProfileDialog"
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        width: parent ? Math.min(380, parent.width - 48) : 360
        title: S.deleteProfileTitle
        background: Rectangle { color: AppColors.surface; radius: 16 }
        header: DialogTitle { text: confirm.title }
        onOpened: cancelButton.forceActiveFocus()
        contentItem: Text {
            text: S.deleteProfileConfirm(root.profileName)
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: AppColors.textSecondary
            font: AppTextStyles.bodyMedium.font
        }
        footer: DialogButtonBox {
            background: null
            Button {
                id: cancelButton
                objectName: "deleteProfileCancel"
                text: S.cancel
                flat: true
                onClicked: confirm.close()
            }
            Button {
                objectName: "deleteProfileConfirm"
                id: confirmButton
                text: S["delete"]
                flat: true
                contentItem: Text {
                    text: confirmButton.text
                    font: confirmButton.font
                    color: "#FF5C5C"
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                onClicked: {
                    confirm.close()
                    if (root.controller) root.controller.deleteProfile(root.profileId)
                }
            }
        }
    }
}
