import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvalune

// The third tab of the friends screen: the friends, regional and world rankings of the week.
Item {
    id: tab
    objectName: "leaderboardTab"

    property alias controller: controller

    LeaderboardTabController { id: controller }

    ShimmerListLoader {
        objectName: "leaderboardLoading"
        visible: controller.loading
        anchors.fill: parent
        anchors.margins: 16
        itemCount: 6
        itemHeight: 72
    }

    ErrorView {
        objectName: "leaderboardError"
        visible: !controller.loading && controller.errorMessage !== ""
        anchors.fill: parent
        message: controller.errorMessage
        retry: function () { controller.load() }
    }

    ColumnLayout {
        anchors.fill: parent
        visible: !controller.loading && controller.errorMessage === ""
        spacing: 0
        Rectangle {
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.topMargin: 8
            implicitHeight: 44
            radius: 8
            color: AppColors.surface
            FriendsTabBar {
                id: boardBar
                objectName: "boardTabs"
                anchors.fill: parent
                namePrefix: "boardTab"
                labels: [S.friendRanking, S.regionalRanking, S.worldRanking]
                currentIndex: boards.currentIndex
                onTabChosen: (index) => boards.currentIndex = index
            }
        }
        SwipeView {
            id: boards
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            LeaderboardList { objectName: "friendsBoard"; model: controller.friendsBoard }
            LeaderboardList { objectName: "regionalBoard"; model: controller.regionalBoard }
            LeaderboardList { objectName: "worldBoard"; model: controller.worldBoard }
        }
    }
}
