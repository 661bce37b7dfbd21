import QtQuick
import QtQuick.Layouts
import Korvalune

// Today's and this week's challenges with their progress; a completed one can be claimed.
Rectangle {
    id: screen
    objectName: "challengesScreen"
    color: AppColors.background

    property alias controller: controller

    ChallengesScreenController { id: controller }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.preferredHeight: 56
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            spacing: 4
            PageBackButton { objectName: "challengesBack" }
            Text {
                horizontalAlignment: Text.AlignLeft
                Layout.fillWidth: true
                verticalAlignment: Text.AlignVCenter
                text: S.challengesTitle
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
                objectName: "challengesLoading"
                visible: controller.status === LoadStatus.Initial || controller.status === LoadStatus.Loading
                anchors.fill: parent
                anchors.margins: 16
            }

            ErrorView {
                objectName: "challengesError"
                visible: controller.status === LoadStatus.Error
                anchors.fill: parent
                message: controller.errorMessage
                retry: function () { controller.start() }
            }

            ChallengesBody {
                objectName: "challengesBody"
                visible: controller.status === LoadStatus.Success
                anchors.fill: parent
                dailies: controller.dailies
                weeklies: controller.weeklies
                onClaimed: (challengeId) => controller.claim(challengeId)
            }
        }
    }
}
