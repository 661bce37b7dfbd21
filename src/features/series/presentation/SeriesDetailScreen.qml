import QtQuick
import Korvalune

// One series: loading, its page, or the failure with a retry.
Rectangle {
    id: screen
    objectName: "seriesDetailScreen"
    color: AppColors.background

    property string seriesId
    readonly property alias controller: controller

    SeriesDetailController {
        id: controller
        seriesId: screen.seriesId
    }

    ShimmerListLoader {
        objectName: "seriesDetailLoading"
        anchors.fill: parent
        visible: controller.status === LoadStatus.Loading
    }
    DetailErrorPage {
        objectName: "seriesDetailError"
        anchors.fill: parent
        visible: controller.status === LoadStatus.Error
        message: controller.message
        onRetry: controller.retry()
    }
    // The page comes from its own file with the controller as a starting value, so nothing made by the
    // loader reads this file's ids.
    Loader {
        anchors.fill: parent
        active: controller.status === LoadStatus.Success
        Component.onCompleted: setSource("SeriesDetailContent.qml", { controller: screen.controller })
    }
}
