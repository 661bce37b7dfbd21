import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Korvalune

// The root view: follows the theme manager (mode, accent, font, language) and shows the routed page
// inside the frame of overlays and colour filters.
ApplicationWindow {
    id: app
    objectName: "app"
    width: 1280
    height: 800
    minimumWidth: 900
    minimumHeight: 650
    visible: true
    title: "Korvalune"
    color: AppColors.background

    readonly property var theme: ThemeManager.theme
    font.family: AppTextStyles.fontFamily
    font.pixelSize: 14
    // Qt 6.4's linter has no description of QLocale, the type of the window's locale.
    // qmllint disable type
    locale: Qt.locale(S.localeName)
    // qmllint enable type

    Material.theme: ThemeManager.isLight ? Material.Light : Material.Dark
    Material.accent: AppColors.accent
    Material.primary: AppColors.accent
    Material.background: AppColors.background
    Material.foreground: AppColors.textPrimary

    LayoutMirroring.enabled: S.localeName === "ar"
    LayoutMirroring.childrenInherit: true

    Binding {
        target: Responsive
        property: "windowWidth"
        value: frame.width
    }

    // A database file that cannot be read leaves nothing to route to: its page stands in for the app.
    Loader {
        id: frame
        anchors.fill: parent
        // A loader is a focus scope: without the focus it keeps a page's chosen control from taking it.
        focus: true
        sourceComponent: DatabaseFailure.shown ? databaseErrorPage : pageFrame
    }
    Component {
        id: pageFrame
        PageFrame { objectName: "pageFrame" }
    }
    Component {
        id: databaseErrorPage
        DatabaseErrorPage { objectName: "databaseErrorPage" }
    }

    // Modal popups dim what is behind them with one dark scrim in every theme: the style's own veil is a
    // light grey in the dark theme, which washes out the page (and the picture of the player) instead.
    readonly property color scrim: "#8A000000"
    Connections {
        target: app.Overlay.overlay
        function onChildrenChanged() {
            // A list property: walked by index (for...of does not take it).
            const children = app.Overlay.overlay.children
            for (let i = 0; i < children.length; ++i) {
                const child = children[i]
                // The dimmers are plain rectangles beside the popups' own items, which are controls.
                if (child && child.color !== undefined && child.contentItem === undefined && !Qt.colorEqual(child.color, app.scrim))
                    child.color = app.scrim
            }
        }
    }

    FocusFrame { parent: app.contentItem.parent }
}
