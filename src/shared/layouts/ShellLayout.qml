// Not `pragma ComponentBehavior: Bound`: Qt 6.4 refuses a bound component in a Loader, which shows each layout.
// Unbound, qmllint cannot tell that the layouts' use of this file's ids is sound, so its unqualified-access
// check is off around them (marked below).
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Window
import Korvalune

// The frame around every main screen: the desktop layout from 1200 px (ShellDesktopLayout, side bar), the
// tablet layout from 600 px (ShellTabletLayout, rail) and the phone layout below (ShellPhoneLayout, bottom
// bar), each under the demo banner and the connection banner. The router hands it the routed page and the
// location and listens to its navigation requests; back requests on top-level locations ask to quit.
Item {
    id: shell

    // The router creates its shell pages inside this item; each layout hosts it.
    readonly property alias pageHost: pageHost
    property string location
    // Address of the signed-in provider profile ("" when signed out): the demo banner follows it.
    property string signedInAddress
    // The connection status banner, when the app provides one.
    property Component connectionBanner

    readonly property alias controller: controller
    readonly property alias quitGuard: quitGuard
    readonly property string layoutName: controller.layout

    // Sign-out confirmed; whoever owns the sign-in controller sends it the sign-out event.
    signal logoutRequested()

    Component.onCompleted: BackNavigation.listenTo(Window.window)
    Connections {
        target: BackNavigation
        function onUnhandledBack() { if (AppRouter.canPop) AppRouter.pop() }
    }

    Item {
        id: pageHost
        objectName: "shellPageHost"
    }

    ShellController {
        id: controller
        location: shell.location
        windowWidth: shell.width
        signedInAddress: shell.signedInAddress
    }
    // Only a root page with nothing under it asks to quit; a page pushed over another goes back to it.
    QuitGuard {
        id: quitGuard
        enabled: controller.atRootTab && !AppRouter.canPop
    }
    QuitDialog {
        id: quitDialog
        objectName: "quitDialog"
        guard: quitGuard
        parent: Overlay.overlay
    }
    Dialog {
        id: logoutDialog
        objectName: "logoutDialog"
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape
        width: Math.min(360, (parent ? parent.width : 360) - 48)
        title: S.logout
        background: Rectangle { color: AppColors.surface; radius: 16 }
        header: DialogTitle { text: logoutDialog.title }
        contentItem: Text {
            text: S.logoutConfirm
            color: AppColors.textSecondary
            font: AppTextStyles.bodyMedium.font
            wrapMode: Text.Wrap
        }
        footer: DialogButtonBox {
            background: null
            Button { objectName: "logoutCancel"; text: S.cancel; flat: true; onClicked: logoutDialog.close() }
            Button {
                id: logoutButton
                objectName: "logoutConfirm"
                text: S.logout
                flat: true
                // Drawn here: the style's own text colour would ignore a palette colour.
                contentItem: Text {
                    text: logoutButton.text
                    font: logoutButton.font
                    color: "#FF5C5C"
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                onClicked: { logoutDialog.close(); shell.logoutRequested() }
            }
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ShellDemoBanner {
            objectName: "demoBanner"
            Layout.fillWidth: true
            visible: controller.demoBannerVisible
        }
        // Casting outlives the player: while a receiver is in use, a strip says so on every screen.
        CastShellIndicator {
            Layout.fillWidth: true
        }
        Loader {
            id: bannerLoader
            objectName: "connectionBannerLoader"
            Layout.fillWidth: true
            active: shell.connectionBanner !== null
            visible: active
            sourceComponent: shell.connectionBanner
            // Each layout has a banner of its own: a new layout starts over with a fresh first check.
            Connections {
                target: controller
                function onLayoutChanged() {
                    if (!bannerLoader.active) return
                    bannerLoader.sourceComponent = null
                    bannerLoader.sourceComponent = Qt.binding(() => shell.connectionBanner)
                }
            }
        }
        Loader {
            id: layoutLoader
            objectName: "shellLayoutLoader"
            Layout.fillWidth: true
            Layout.fillHeight: true
            sourceComponent: controller.layout === "desktop" ? desktopLayout
                           : controller.layout === "tablet" ? tabletLayout : phoneLayout
        }
    }

    // qmllint disable unqualified
    Component {
        id: desktopLayout
        ShellDesktopLayout {
            controller: shell.controller
            pageHost: shell.pageHost
            onLogoutAsked: logoutDialog.open()
        }
    }
    Component {
        id: tabletLayout
        ShellTabletLayout {
            controller: shell.controller
            pageHost: shell.pageHost
        }
    }
    Component {
        id: phoneLayout
        ShellPhoneLayout {
            controller: shell.controller
            pageHost: shell.pageHost
        }
    }
    // qmllint enable unqualified
}
