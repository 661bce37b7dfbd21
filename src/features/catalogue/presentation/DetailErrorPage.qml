import QtQuick
import QtQuick.Controls
import Korvalune

// A failed load of a title: a plain bar with the back arrow over the error and its retry.
Rectangle {
    id: page
    property string message
    signal retry()
    color: AppColors.background

    ToolButton {
        objectName: "detailErrorBack"
        x: 4
        y: 8
        contentItem: MaterialIcon { name: LayoutMirroring.enabled ? "arrow_forward" : "arrow_back"; color: AppColors.textPrimary }
        onClicked: AppRouter.pop()
    }
    ErrorView {
        anchors.fill: parent
        anchors.topMargin: 56
        message: page.message
        retry: function () { page.retry() }
    }
}
