import QtQuick
import Korvalune

// The home dashboard: greeting, navigation cards, what was watched, recommendations and game tiles, live
// from the database. A new controller is made for each visit and closed when the screen goes.
Rectangle {
    id: screen
    objectName: "homeScreen"
    color: AppColors.background

    property alias controller: homeController
    property alias tiles: homeTiles

    HomeScreenController {
        id: homeController
        keyScope: screen
        shown: screen.visible
        onLogoSpinRequested: LogoSpinOverlay.show(screen)
        onVhsRequested: VhsOverlay.show(screen)
        onMatrixRequested: MatrixRainOverlay.show(screen)
        onChangelogDue: changelog.show(screen)
    }
    HomeTilesController { id: homeTiles }

    ChangelogDialog {
        id: changelog
        onClosed: homeController.changelogClosed()
    }
    // A popup lives in the window's overlay, not in this screen: left open, it would stay over the next page.
    onVisibleChanged: if (!visible && changelog.opened) changelog.close()

    ShimmerListLoader {
        objectName: "homeLoading"
        visible: homeController.status === LoadStatus.Loading
        anchors.fill: parent
        anchors.margins: 16
        itemCount: 6
        itemHeight: 72
    }

    ErrorView {
        objectName: "homeError"
        visible: homeController.status === LoadStatus.Error
        anchors.fill: parent
        // The error's own text stays out of sight: the same words whatever failed.
        message: S.loadingError
        retry: function () { homeController.start() }
    }

    Loader {
        id: view
        anchors.fill: parent
        active: homeController.status === LoadStatus.Success
        // qmllint disable unqualified
        // Qt 6.4 refuses `pragma ComponentBehavior: Bound` for a Loader's component, so qmllint cannot
        // tell this use of the screen's ids is sound.
        sourceComponent: HomeView {
            controller: homeController
            tiles: homeTiles
        }
        // qmllint enable unqualified
    }
}
