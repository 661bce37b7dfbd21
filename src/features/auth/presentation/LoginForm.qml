// Not `pragma ComponentBehavior: Bound`: Qt 6.4 refuses a bound component in a Loader, which shows each tab's
// form. Unbound, qmllint cannot tell that the forms' use of this file's ids is sound, so its unqualified-access
// check is off around them (marked below).
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import Korvalune

// Everything inside the sign-in page: logo, error banner, saved profiles, quick connect and demo,
// the first-run guide (or a divider), the provider tabs, the help link and the current tab's form.
ColumnLayout {
    id: form
    objectName: "loginForm"

    property LoginController controller
    // The current tab's form (only the shown tab's form exists).
    readonly property Item currentForm: formLoader.item as Item

    signal profileMenuRequested(var profileId, string name, string icon)
    signal guideSheetRequested()
    signal unknownProviderChosen()

    spacing: 16

    // Logo block
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 6
        KrvLogo { Layout.alignment: Qt.AlignHCenter; size: "standard" }
        Text {
            Layout.fillWidth: true
            Layout.topMargin: 4
            horizontalAlignment: Text.AlignHCenter
            text: S.welcomeSubtitle
            textFormat: Text.PlainText
            color: AppColors.textSecondary
            font.pixelSize: AppTextStyles.bodySmall.font.pixelSize
            font.letterSpacing: 1.5
        }
        Text {
            objectName: "loginVersion"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: form.controller ? form.controller.versionLabel : ""
            color: AppColors.textSecondary
            opacity: 0.5
            font.pointSize: 11
        }
    }

    // The disk had no room when the database opened: the stored profiles below still open.
    Rectangle {
        objectName: "loginStorageBanner"
        Layout.fillWidth: true
        visible: storageText.text !== ""
        implicitHeight: storageRow.implicitHeight + 24
        radius: 12
        color: AppColors.withAlpha(AppColors.error, 0.12)
        border.width: 1
        border.color: AppColors.withAlpha(AppColors.error, 0.4)
        RowLayout {
            id: storageRow
            anchors.fill: parent
            anchors.margins: 12
            spacing: 10
            MaterialIcon { name: "storage"; size: 22; Layout.preferredWidth: 22; Layout.preferredHeight: 22; color: AppColors.error; Layout.alignment: Qt.AlignTop }
            Text {
                id: storageText
                objectName: "loginStorageText"
                horizontalAlignment: Text.AlignLeft
                Layout.fillWidth: true
                text: form.controller ? form.controller.storageNotice : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: AppColors.error
                font.pixelSize: AppTextStyles.bodySmall.font.pixelSize
            }
        }
    }

    // Error banner
    Rectangle {
        objectName: "loginErrorBanner"
        Layout.fillWidth: true
        visible: form.controller !== null && form.controller.showsError
        implicitHeight: errorRow.implicitHeight + 24
        radius: 12
        color: AppColors.withAlpha(AppColors.error, 0.12)
        border.width: 1
        border.color: AppColors.withAlpha(AppColors.error, 0.4)
        RowLayout {
            id: errorRow
            anchors.fill: parent
            anchors.margins: 12
            spacing: 10
            MaterialIcon { name: "error_outline"; size: 22; Layout.preferredWidth: 22; Layout.preferredHeight: 22; color: AppColors.error; Layout.alignment: Qt.AlignTop }
            Text {
                objectName: "loginErrorText"
                horizontalAlignment: Text.AlignLeft
                Layout.fillWidth: true
                text: form.controller ? form.controller.errorMessage : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: AppColors.error
                font.pixelSize: AppTextStyles.bodySmall.font.pixelSize
            }
            T.AbstractButton {
                id: closeError
                objectName: "loginErrorClose"
                Layout.alignment: Qt.AlignTop
                implicitWidth: 28
                implicitHeight: 28
                focusPolicy: Qt.StrongFocus
                background: Rectangle { radius: 14; color: closeError.down ? AppColors.withAlpha(AppColors.error, 0.2) : "transparent" }
                contentItem: Item {
                    MaterialIcon { anchors.centerIn: parent; name: "close"; size: 20; color: closeError.activeFocus ? AppColors.accent : AppColors.error }
                }
                onClicked: form.controller.clearError()
            }
        }
    }

    LoginProfileList {
        Layout.fillWidth: true
        controller: form.controller
        onMenuRequested: (profileId, name, icon) => form.profileMenuRequested(profileId, name, icon)
    }

    Button {
        id: quickConnectButton
        objectName: "quickConnectButton"
        Layout.fillWidth: true
        visible: form.controller !== null && form.controller.quickConnectAvailable
        implicitHeight: 48
        highlighted: true
        font.capitalization: Font.MixedCase
        font.weight: Font.DemiBold
        text: "⚡ " + (form.controller ? form.controller.quickConnectLabel : "")
        onClicked: form.controller.quickConnect()
    }

    Button {
        id: demoButton
        objectName: "demoButton"
        Layout.fillWidth: true
        implicitHeight: 48
        flat: true
        font.capitalization: Font.MixedCase
        font.weight: Font.DemiBold
        text: "▶  " + S.tryDemoMode
        background: Rectangle {
            radius: 10
            color: demoButton.down ? AppColors.withAlpha(AppColors.accent, 0.24)
                 : demoButton.activeFocus ? AppColors.withAlpha(AppColors.accent, 0.12) : "transparent"
            border.width: 1
            border.color: AppColors.accent
        }
        // Drawn here: the style's own text colour would ignore the accent.
        contentItem: Text {
            text: demoButton.text
            font: demoButton.font
            color: AppColors.accent
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }
        onClicked: if (form.controller) form.controller.activateDemo()
    }

    ProviderGuide {
        Layout.fillWidth: true
        visible: form.controller !== null && form.controller.guideVisible
        onSelected: (tab) => {
            form.controller.chooseFromGuide(tab)
            if (tab < 0) form.unknownProviderChosen()
        }
        onDismissed: form.controller.skipGuide()
    }
    LoginOrDivider {
        objectName: "loginDivider"
        Layout.fillWidth: true
        visible: form.controller === null || !form.controller.guideVisible
    }

    LoginTabBar {
        Layout.fillWidth: true
        currentIndex: form.controller ? form.controller.currentTab : 0
        onTabChosen: (index) => { if (form.controller) form.controller.currentTab = index }
    }

    T.AbstractButton {
        id: helpLink
        objectName: "guideHelpLink"
        Layout.alignment: Qt.AlignRight
        implicitWidth: helpRow.implicitWidth + 8
        implicitHeight: helpRow.implicitHeight + 8
        focusPolicy: Qt.StrongFocus
        background: Rectangle { radius: 6; color: helpLink.down ? AppColors.withAlpha(AppColors.accent, 0.15) : "transparent" }
        onClicked: form.guideSheetRequested()
        contentItem: Item {
            Row {
                id: helpRow
                anchors.centerIn: parent
                spacing: 4
                MaterialIcon { name: "help_outline"; size: 16; color: AppColors.accent; anchors.verticalCenter: parent.verticalCenter }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Aide : quel type choisir ?"
                    color: AppColors.accent
                    font.pixelSize: AppTextStyles.bodySmall.font.pixelSize
                    font.underline: helpLink.activeFocus || helpLink.hovered
                }
            }
        }
        HoverHandler { cursorShape: Qt.PointingHandCursor }
    }

    // The tab page: the form keeps its own height at the top of it.
    Item {
        Layout.fillWidth: true
        Layout.preferredHeight: Math.max(520, formLoader.height)
        Loader {
            id: formLoader
            objectName: "loginFormLoader"
            width: parent.width
            sourceComponent: {
                switch (form.controller ? form.controller.currentTab : 0) {
                case 1: return fastOgtForm
                case 2: return m3uForm
                default: return xtreamForm
                }
            }
        }
    }
    // qmllint disable unqualified
    Component { id: xtreamForm; LoginXtreamForm { controller: form.controller } }
    Component { id: fastOgtForm; LoginFastOgtForm { controller: form.controller } }
    Component { id: m3uForm; LoginM3uForm { controller: form.controller } }
    // qmllint enable unqualified
}
