import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvalune

// One movie: loading, its page, or the failure with a retry.
Rectangle {
    id: screen
    objectName: "vodDetailScreen"
    color: AppColors.background

    property string vodId
    readonly property alias controller: controller

    VodDetailController {
        id: controller
        vodId: screen.vodId
    }

    ShimmerListLoader {
        objectName: "vodDetailLoading"
        anchors.fill: parent
        visible: controller.status === LoadStatus.Loading
    }
    DetailErrorPage {
        objectName: "vodDetailError"
        anchors.fill: parent
        visible: controller.status === LoadStatus.Error
        message: controller.message
        onRetry: controller.retry()
    }
    // The page comes from its own file with the controller as a starting value, so nothing made by the
    // loader reads this file's ids.
    Loader {
        anchors.fill: parent
        focus: true
        active: controller.status === LoadStatus.Success
        Component.onCompleted: setSource("VodDetailContent.qml", { controller: screen.controller })
    }
}
