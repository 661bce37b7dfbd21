import QtQuick
import QtQuick.Layouts
import Korvalune

// The season: the tier reached, the XP toward the next one and the 30 tiers, each claimable once reached.
Rectangle {
    id: screen
    objectName: "seasonScreen"
    color: AppColors.background

    property alias controller: controller

    SeasonScreenController { id: controller }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.preferredHeight: 56
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            spacing: 4
            PageBackButton { objectName: "seasonBack" }
            Text {
                horizontalAlignment: Text.AlignLeft
                Layout.fillWidth: true
                verticalAlignment: Text.AlignVCenter
                text: S.seasonLabel
                font.family: AppTextStyles.titleLarge.family
                font.pixelSize: 20
                font.weight: Font.DemiBold
                color: AppColors.textPrimary
                elide: Text.ElideRight
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            ShimmerListLoader {
                objectName: "seasonLoading"
                visible: controller.status === LoadStatus.Initial || controller.status === LoadStatus.Loading
                anchors.fill: parent
                anchors.margins: 16
            }

            // The error's text in red, and a retry that reads the progress again.
            ErrorView {
                objectName: "seasonError"
                visible: controller.status === LoadStatus.Error
                anchors.fill: parent
                message: controller.errorMessage
                messageColor: "#FF5C5C"
                retry: function () { controller.start() }
            }

            SeasonBody {
                objectName: "seasonBody"
                visible: controller.status === LoadStatus.Success
                anchors.fill: parent
                controller: controller
            }
        }
    }
}
