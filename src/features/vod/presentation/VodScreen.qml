import QtQuick
import Korvalune

// The movie catalogue: a new movie list controller per visit, closed when the screen goes.
Rectangle {
    id: screen
    objectName: "vodScreen"
    color: AppColors.background

    readonly property alias controller: controller
    readonly property alias view: view
    readonly property alias snack: snack

    VodScreenController {
        id: controller
        windowWidth: Responsive.windowWidth
        onNotice: (text, ms) => snack.show(text, "info", ms)
    }

    VodView {
        id: view
        anchors.fill: parent
        controller: controller
    }

    SnackBar {
        id: snack
        objectName: "catalogueSnack"
    }
}
