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

    SeriesScreenController {
        id: controller
        windowWidth: Responsive.windowWidth
        onNotice: (text, ms) => snack.show(text, "info", ms)
    }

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
