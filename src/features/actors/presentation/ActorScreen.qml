import QtQuick
import QtQuick.Controls
import Korvalune

// A person from TMDB: loading, their page with biography and credits, or the failure with a retry.
Rectangle {
    id: screen
    objectName: "actorScreen"
    color: AppColors.background

    property int actorId
    property string actorName
    readonly property alias controller: controller
    readonly property color accent: "#4A9EFF"
    readonly property color violet: "#8B5CF6"
    readonly property color alert: "#FF5C5C"

    ActorController {
        id: controller
        // Qt 6.4's linter turns no number into the 64-bit integer of the controller's id.
        // qmllint disable type
        actorId: screen.actorId
        // qmllint enable type
    }

    // ---- loading ----
    Item {
        objectName: "actorLoading"
        anchors.fill: parent
        visible: controller.status === LoadStatus.Loading
        Rectangle {
            id: loadingHeader
            width: parent.width
            height: 300
            gradient: Gradient {
                GradientStop { position: 0; color: AppColors.surfaceVariant }
                GradientStop { position: 1; color: AppColors.background }
            }
            Rectangle {
                anchors.centerIn: parent
                width: 124
                height: 124
                radius: 62
                color: AppColors.surfaceVariant
                border.width: 3
                border.color: AppColors.withAlpha(screen.accent, 0.3)
            }
        }
        Column {
            anchors.top: loadingHeader.bottom
            anchors.margins: 16
            x: 16
            width: parent.width - 32
            topPadding: 16
            spacing: 8
            ShimmerBox { width: 200; height: 24; radius: 6 }
            Item { width: 1; height: 8 }
            ShimmerBox { width: parent.width; height: 14; radius: 6 }
            ShimmerBox { width: parent.width; height: 14; radius: 6 }
            ShimmerBox { width: 250; height: 14; radius: 6 }
        }
    }

    // ---- error ----
    Item {
        objectName: "actorError"
        anchors.fill: parent
        visible: controller.status === LoadStatus.Error
        Row {
            height: 56
            spacing: 8
            ToolButton {
                anchors.verticalCenter: parent.verticalCenter
                contentItem: MaterialIcon { name: LayoutMirroring.enabled ? "arrow_forward" : "arrow_back"; color: AppColors.textPrimary }
                onClicked: AppRouter.pop()
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: screen.actorName
                textFormat: Text.PlainText
                color: AppColors.textPrimary
                font.family: AppTextStyles.titleLarge.family
                font.pixelSize: 20
                font.weight: Font.DemiBold
            }
        }
        Column {
            anchors.centerIn: parent
            spacing: 12
            MaterialIcon { anchors.horizontalCenter: parent.horizontalCenter; name: "error_outline"; size: 48; color: screen.alert }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: S.cannotLoadInfo
                color: AppColors.textSecondary
                font.family: AppTextStyles.bodyMedium.family
                font.pixelSize: 16
            }
            Button {
                objectName: "actorRetry"
                anchors.horizontalCenter: parent.horizontalCenter
                flat: true
                focus: controller.status === LoadStatus.Error
                onClicked: controller.retry()
                contentItem: Row {
                    spacing: 6
                    MaterialIcon { anchors.verticalCenter: parent.verticalCenter; name: "refresh"; size: 18; color: screen.accent }
                    Text { anchors.verticalCenter: parent.verticalCenter; text: S.retry; color: screen.accent; font.pixelSize: 14 }
                }
            }
        }
    }

    // ---- content ----
    Loader {
        anchors.fill: parent
        active: controller.status === LoadStatus.Success
        // Not bound: Qt 6.4's Loader refuses a component of a bound file, so the linter cannot tell these ids are sound.
        // qmllint disable unqualified
        sourceComponent: ActorContent { controller: screen.controller; accent: screen.accent; violet: screen.violet; alert: screen.alert }
        // qmllint enable unqualified
    }
}
