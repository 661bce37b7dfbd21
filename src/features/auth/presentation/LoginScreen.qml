import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Window
import Korvalune

// The "/login" page. It shows the sign-in controller's state and sends it events; it never
// navigates: once signed in, the router takes the user on. Back asks to quit and never leaves.
Rectangle {
    id: screen
    objectName: "loginScreen"
    color: AppColors.background

    readonly property alias controller: controller
    readonly property alias quitGuard: quitGuard
    readonly property alias form: form
    readonly property alias profileMenu: profileMenu
    readonly property alias guideSheet: guideSheet
    readonly property bool adviceShown: advice.visible

    // The help link's sheet; a chosen tab becomes the current one.
    function showProviderGuideSheet() { guideSheet.open() }

    LoginController { id: controller }

    LoginAnimatedBackground {
        anchors.fill: parent
        base: screen.color
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        VpnStatusBanner {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: known ? 12 : 0
            Layout.maximumWidth: screen.width - 24
        }
        Flickable {
            id: scroller
            objectName: "loginScroller"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentWidth: width
            contentHeight: Math.max(height, form.implicitHeight + 48)
            boundsBehavior: Flickable.StopAtBounds

            LoginForm {
                id: form
                controller: controller
                width: Math.min(480, scroller.width - 32)
                x: (scroller.width - width) / 2
                y: Math.max(24, (scroller.height - implicitHeight) / 2)
                onProfileMenuRequested: (profileId, name, icon) => profileMenu.openFor(profileId, name, icon)
                onGuideSheetRequested: screen.showProviderGuideSheet()
                onUnknownProviderChosen: advice.show()
            }
        }
    }

    // "I don't know": the advice to ask the provider, for 5 seconds.
    Rectangle {
        id: advice
        objectName: "guideAdvice"
        visible: false
        z: 10
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
        width: Math.min(520, screen.width - 32)
        height: adviceText.implicitHeight + 24
        radius: 10
        color: AppColors.surfaceVariant
        function show() {
            visible = true
            adviceTimer.restart()
        }
        Text {
            id: adviceText
            horizontalAlignment: Text.AlignLeft
            anchors.fill: parent
            anchors.margins: 12
            text: S.guideUnknownTooltip
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: AppColors.textPrimary
            font.pixelSize: AppTextStyles.bodySmall.font.pixelSize
        }
        Timer { id: adviceTimer; interval: 5000; onTriggered: advice.visible = false }
    }

    LoginProfileMenu { id: profileMenu; controller: controller }
    ProviderGuideSheet {
        id: guideSheet
        parent: Overlay.overlay
        onChosen: (tab) => controller.applySheetChoice(tab)
    }

    // Only while this page is the one shown (a page pushed above answers back itself).
    QuitGuard { id: quitGuard; enabled: screen.visible }
    QuitDialog {
        objectName: "loginQuitDialog"
        guard: quitGuard
        parent: Overlay.overlay
    }
    Component.onCompleted: BackNavigation.listenTo(Window.window)
}
