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

    // The controller's base is a C++ template moc cannot name, so the linter knows none of its properties or
    // signals.
    // qmllint disable type property unqualified
    VodScreenController {
        id: controller
        windowWidth: Responsive.windowWidth
        onNotice: (text, ms) => snack.show(text, "info", ms)
    }
    // qmllint enable type property unqualified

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
