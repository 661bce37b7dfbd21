import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvalune

// Sign in to the account service or create an account there, see the signed-in profile, sync now and
// sign out. Texts that come from the account (name, e-mail) are drawn as plain text.
Rectangle {
    id: screen
    objectName: "accountScreen"
    color: AppColors.background

    property alias page: page

    AccountPage {
        id: page
        onNotice: (text, success) => snack.show(text, success)
        onFieldsCleared: {
            emailField.text = ""
            passwordField.text = ""
            usernameField.text = ""
        }
    }

    Component.onCompleted: page.open()
    Component.onDestruction: {
        passwordField.text = ""
        page.close()
    }

    function submitForm() {
        const emailOk = emailField.validate()
        const passwordOk = passwordField.validate()
        if (!emailOk) { emailField.forceActiveFocus(); return }
        if (!passwordOk) { passwordField.forceActiveFocus(); return }
        page.submit(emailField.text, passwordField.text, usernameField.text)
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.preferredHeight: 56
            spacing: 4
            ToolButton {
                objectName: "accountBack"
                Layout.leftMargin: 4
                contentItem: MaterialIcon { name: LayoutMirroring.enabled ? "arrow_forward" : "arrow_back"; color: AppColors.textPrimary }
                onClicked: AppRouter.pop()
            }
            Text {
                horizontalAlignment: Text.AlignLeft
                Layout.fillWidth: true
                text: S.accountKorvalune
                font.family: AppTextStyles.titleLarge.family
                font.pixelSize: 20
                font.weight: Font.DemiBold
                color: AppColors.textPrimary
                elide: Text.ElideRight
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            LoadingIndicator {
                objectName: "accountLoading"
                anchors.centerIn: parent
                size: 40
                visible: page.loading
            }

            Flickable {
                id: flick
                anchors.fill: parent
                visible: !page.loading
                clip: true
                contentWidth: width
                contentHeight: body.implicitHeight + 48

                ColumnLayout {
                    id: body
                    x: Math.max(16, (flick.width - width) / 2)
                    y: 24
                    width: Math.min(flick.width - 32, 480)
                    spacing: 16

                    // ---- no account service in this installation: said from the start, no form to fill ----
                    Rectangle {
                        objectName: "accountUnavailable"
                        visible: !page.available
                        Layout.fillWidth: true
                        implicitHeight: unavailableRow.implicitHeight + 24
                        radius: 10
                        color: AppColors.surfaceVariant
                        RowLayout {
                            id: unavailableRow
                            anchors.fill: parent
                            anchors.margins: 12
                            spacing: 8
                            MaterialIcon { Layout.alignment: Qt.AlignTop; name: "cloud_off"; size: 20; color: AppColors.textSecondary }
                            Column {
                                Layout.fillWidth: true
                                spacing: 2
                                Text {
                                    width: parent.width
                                    horizontalAlignment: Text.AlignLeft
                                    text: S.accountUnavailable
                                    color: AppColors.textPrimary
                                    font.family: AppTextStyles.bodyMedium.family
                                    font.pixelSize: 14
                                    font.weight: Font.DemiBold
                                    wrapMode: Text.Wrap
                                }
                                Text {
                                    width: parent.width
                                    horizontalAlignment: Text.AlignLeft
                                    text: S.errorServiceNotConfigured
                                    color: AppColors.textSecondary
                                    font.family: AppTextStyles.bodyMedium.family
                                    font.pixelSize: 13
                                    wrapMode: Text.Wrap
                                }
                            }
                        }
                    }

                    // ---- the form ----
                    ColumnLayout {
                        objectName: "accountForm"
                        visible: page.available && !page.signedIn
                        Layout.fillWidth: true
                        spacing: 16

                        MaterialIcon {
                            Layout.alignment: Qt.AlignHCenter
                            name: "cloud"
                            size: 72
                            color: AppColors.primary
                        }
                        Text {
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignHCenter
                            text: page.signInMode ? S.connectAccount : S.createAccount
                            color: AppColors.textPrimary
                            font.family: AppTextStyles.titleLarge.family
                            font.pixelSize: 22
                            font.weight: Font.Bold
                            wrapMode: Text.Wrap
                        }
                        Text {
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignHCenter
                            text: S.syncDescription
                            color: AppColors.textSecondary
                            font.family: AppTextStyles.bodyMedium.family
                            font.pixelSize: 14
                            wrapMode: Text.Wrap
                        }
                        Rectangle {
                            objectName: "accountError"
                            visible: page.errorText !== ""
                            Layout.fillWidth: true
                            implicitHeight: errorRow.implicitHeight + 24
                            radius: 8
                            color: Qt.rgba(1, 0x5C / 255, 0x5C / 255, 0.1)
                            border.color: Qt.rgba(1, 0x5C / 255, 0x5C / 255, 0.3)
                            RowLayout {
                                id: errorRow
                                anchors.fill: parent
                                anchors.margins: 12
                                spacing: 8
                                MaterialIcon { name: "error_outline"; color: "#FF5C5C"; size: 20 }
                                Text {
                                    horizontalAlignment: Text.AlignLeft
                                    Layout.fillWidth: true
                                    text: page.errorText
                                    textFormat: Text.PlainText
                                    color: "#FF5C5C"
                                    font.family: AppTextStyles.bodyMedium.family
                                    font.pixelSize: 14
                                    wrapMode: Text.Wrap
                                }
                            }
                        }
                        AccountField {
                            id: usernameField
                            objectName: "accountUsername"
                            visible: !page.signInMode
                            Layout.fillWidth: true
                            label: S.usernameLabel
                            icon: "person"
                            KeyNavigation.down: emailField
                        }
                        AccountField {
                            id: emailField
                            objectName: "accountEmail"
                            Layout.fillWidth: true
                            label: S.emailLabel
                            icon: "email"
                            inputMethodHints: Qt.ImhEmailCharactersOnly
                            validator: (t) => page.emailError(t)
                            onSubmitted: passwordField.forceActiveFocus()
                            KeyNavigation.down: passwordField
                        }
                        AccountField {
                            id: passwordField
                            objectName: "accountPassword"
                            Layout.fillWidth: true
                            label: S.passwordLabel
                            icon: "lock"
                            obscureText: page.passwordHidden
                            showEye: true
                            eyeCrossed: page.passwordHidden
                            onEyeClicked: page.togglePasswordHidden()
                            validator: (t) => page.passwordError(t)
                            onSubmitted: screen.submitForm()
                            KeyNavigation.down: submitButton
                        }
                        Button {
                            id: submitButton
                            objectName: "accountSubmit"
                            Layout.fillWidth: true
                            Layout.preferredHeight: 50
                            text: page.signInMode ? S.connectAccount : S.createAccount
                            onClicked: screen.submitForm()
                            Keys.onReturnPressed: screen.submitForm()
                            Keys.onEnterPressed: screen.submitForm()
                            KeyNavigation.down: modeButton
                            background: Rectangle {
                                radius: 12
                                color: AppColors.primary
                                border.width: submitButton.activeFocus ? 2 : 0
                                border.color: AppColors.focusRing
                            }
                            contentItem: Text {
                                text: submitButton.text
                                color: "white"
                                font.family: AppTextStyles.titleMedium.family
                                font.pixelSize: 16
                                font.weight: Font.DemiBold
                                horizontalAlignment: Text.AlignHCenter
                                verticalAlignment: Text.AlignVCenter
                                elide: Text.ElideRight
                            }
                        }
                        Button {
                            id: modeButton
                            objectName: "accountSwitchMode"
                            Layout.alignment: Qt.AlignHCenter
                            flat: true
                            text: page.signInMode ? S.noAccountSignUp : S.alreadyHaveAccount
                            onClicked: page.switchMode()
                            Keys.onReturnPressed: page.switchMode()
                            Keys.onEnterPressed: page.switchMode()
                            background: Rectangle {
                                radius: 8
                                color: "transparent"
                                border.width: modeButton.activeFocus ? 2 : 0
                                border.color: AppColors.focusRing
                            }
                            contentItem: Text {
                                text: modeButton.text
                                color: AppColors.primary
                                font.family: AppTextStyles.bodyMedium.family
                                font.pixelSize: 14
                                horizontalAlignment: Text.AlignHCenter
                                wrapMode: Text.Wrap
                            }
                        }
                    }

                    // ---- signed in ----
                    ColumnLayout {
                        objectName: "accountSignedIn"
                        visible: page.signedIn
                        Layout.fillWidth: true
                        spacing: 16

                        Rectangle {
                            Layout.fillWidth: true
                            implicitHeight: profileColumn.implicitHeight + 40
                            radius: 16
                            color: AppColors.surface
                            ColumnLayout {
                                id: profileColumn
                                anchors.centerIn: parent
                                width: parent.width - 40
                                spacing: 8
                                Rectangle {
                                    Layout.alignment: Qt.AlignHCenter
                                    width: 80; height: 80; radius: 40
                                    color: AppColors.primary
                                    Text {
                                        anchors.centerIn: parent
                                        text: page.avatarLetter
                                        textFormat: Text.PlainText
                                        color: "white"
                                        font.pixelSize: 32
                                        font.weight: Font.Bold
                                    }
                                }
                                Text {
                                    objectName: "accountProfileName"
                                    visible: page.profileName !== ""
                                    Layout.fillWidth: true
                                    horizontalAlignment: Text.AlignHCenter
                                    text: page.profileName
                                    textFormat: Text.PlainText
                                    color: AppColors.textPrimary
                                    font.family: AppTextStyles.titleMedium.family
                                    font.pixelSize: 18
                                    font.weight: Font.DemiBold
                                    elide: Text.ElideRight
                                }
                                Text {
                                    objectName: "accountProfileEmail"
                                    Layout.fillWidth: true
                                    horizontalAlignment: Text.AlignHCenter
                                    text: page.profileEmail
                                    textFormat: Text.PlainText
                                    color: AppColors.textSecondary
                                    font.family: AppTextStyles.bodyMedium.family
                                    font.pixelSize: 14
                                    elide: Text.ElideRight
                                }
                            }
                        }

                        Rectangle {
                            Layout.fillWidth: true
                            implicitHeight: rows.implicitHeight
                            radius: 16
                            color: AppColors.surface
                            ColumnLayout {
                                id: rows
                                width: parent.width
                                spacing: 0
                                AccountRow {
                                    id: syncRow
                                    objectName: "accountSyncNow"
                                    Layout.fillWidth: true
                                    icon: "sync"
                                    busy: page.syncing
                                    title: S.syncNow
                                    subtitle: S.syncSubtitle
                                    chevron: true
                                    enabled: !page.syncing
                                    onActivated: page.syncNow()
                                    KeyNavigation.down: logoutRow
                                }
                                Rectangle { Layout.fillWidth: true; height: 1; color: AppColors.surfaceVariant }
                                AccountRow {
                                    id: logoutRow
                                    objectName: "accountLogout"
                                    Layout.fillWidth: true
                                    icon: "logout"
                                    title: S.logout
                                    tint: "#FF5C5C"
                                    onActivated: logoutDialog.open()
                                    KeyNavigation.up: syncRow
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    Dialog {
        id: logoutDialog
        objectName: "accountLogoutDialog"
        parent: Overlay.overlay
        modal: true
        anchors.centerIn: parent
        width: Math.min(360, (parent ? parent.width : 360) - 48)
        title: S.logoutQuestion
        background: Rectangle { color: AppColors.surface; radius: 16 }
        header: DialogTitle { text: logoutDialog.title }
        onOpened: logoutCancel.forceActiveFocus()
        contentItem: Text {
            text: S.logoutCloudMessage
            color: AppColors.textSecondary
            font: AppTextStyles.bodyMedium.font
            wrapMode: Text.Wrap
        }
        footer: DialogButtonBox {
            background: null
            Button {
                id: logoutCancel
                objectName: "accountLogoutCancel"
                text: S.cancel
                flat: true
                KeyNavigation.right: logoutConfirm
                Keys.onReturnPressed: logoutDialog.close()
                onClicked: logoutDialog.close()
            }
            Button {
                id: logoutConfirm
                objectName: "accountLogoutConfirm"
                text: S.disconnectAction
                flat: true
                KeyNavigation.left: logoutCancel
                contentItem: Text {
                    text: logoutConfirm.text
                    font: logoutConfirm.font
                    color: "#FF5C5C"
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                Keys.onReturnPressed: clicked()
                onClicked: {
                    logoutDialog.close()
                    page.signOut()
                }
            }
        }
    }

    Rectangle {
        id: snack
        objectName: "accountSnack"
        property string message
        property bool success: true
        function show(text, ok) { message = text; success = ok; visible = true; hide.restart() }
        visible: false
        z: 10
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottomMargin: 16
        width: Math.min(parent.width - 32, 560)
        height: snackText.implicitHeight + 24
        radius: 8
        color: success ? "#4CAF50" : "#FF5C5C"
        Text {
            id: snackText
            horizontalAlignment: Text.AlignLeft
            anchors.fill: parent
            anchors.margins: 12
            text: snack.message
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: "white"
            font.family: AppTextStyles.bodyMedium.family
            font.pixelSize: 14
        }
        Timer { id: hide; interval: 4000; onTriggered: snack.visible = false }
    }
}
