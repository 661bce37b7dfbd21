import QtQuick
import Korvalune

// The series catalogue: a new series list controller per visit, closed when the screen goes.
Rectangle {
    id: screen
    objectName: "seriesScreen"
    color: AppColors.background

    readonly property alias controller: controller
    readonly property alias view: view
    readonly property alias snack: snack

    // The controller's base is a C++ template moc cannot name, so the linter knows none of its properties or
    // signals.
    // qmllint disable type property unqualified
    SeriesScreenController {
        id: controller
        windowWidth: Responsive.windowWidth
        onNotice: (text, ms) => snack.show(text, "info", ms)
    }
    // qmllint enable type property unqualified

    SeriesView {
        id: view
        anchors.fill: parent
        controller: controller
    }

    SnackBar {
        id: snack
        objectName: "catalogueSnack"
    }
}
