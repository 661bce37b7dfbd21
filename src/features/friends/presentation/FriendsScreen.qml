import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvalune

// Friends: the viewer's code and friends, the requests received and the week's rankings, with a button
// to add a friend by code.
Rectangle {
    id: screen
    objectName: "friendsScreen"
    color: AppColors.background

    property alias controller: controller
    property alias tabs: tabBar

    FriendsScreenController { id: controller }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.preferredHeight: 56
            Layout.leftMargin: 16
            spacing: 4
            Text {
                horizontalAlignment: Text.AlignLeft
                Layout.fillWidth: true
                text: S.navFriends
                font.family: AppTextStyles.titleLarge.family
                font.pixelSize: 20
                font.weight: Font.DemiBold
                color: AppColors.textPrimary
                elide: Text.ElideRight
            }
            ToolButton {
                objectName: "friendsAdd"
                Layout.rightMargin: 4
                contentItem: MaterialIcon { name: "person_add"; color: AppColors.textPrimary }
                ToolTip.visible: hovered || visualFocus
                ToolTip.text: S.addFriend
                onClicked: AppRouter.push("/friends/add")
            }
        }

        FriendsTabBar {
            id: tabBar
            objectName: "friendsTabs"
            Layout.fillWidth: true
            Layout.leftMargin: 8
            Layout.rightMargin: 8
            namePrefix: "friendsTab"
            labels: [S.friendsTabs, S.friendRequests, S.leaderboard]
            currentIndex: pages.currentIndex
            onTabChosen: (index) => pages.currentIndex = index
        }
        Rectangle { Layout.fillWidth: true; height: 1; color: AppColors.surfaceVariant }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            ShimmerListLoader {
                objectName: "friendsLoading"
                visible: controller.status === LoadStatus.Initial || controller.status === LoadStatus.Loading
                anchors.fill: parent
                anchors.margins: 16
                itemCount: 6
                itemHeight: 72
            }

            ErrorView {
                objectName: "friendsError"
                visible: controller.status === LoadStatus.Error
                anchors.fill: parent
                message: controller.errorMessage
                retry: function () { controller.start() }
            }

            StackLayout {
                id: pages
                objectName: "friendsPages"
                anchors.fill: parent
                visible: controller.status === LoadStatus.Success
                FriendsTab {
                    controller: controller
                    myCode: controller.myCode
                    onCodeCopied: (text) => snack.show(text, "", 1000)
                }
                RequestsTab { controller: controller }
                // Made once the friends are shown, then kept with its rankings while the screen lives.
                Loader {
                    objectName: "leaderboardLoader"
                    active: controller.status === LoadStatus.Success || item !== null
                    sourceComponent: LeaderboardTab {}
                }
            }
        }
    }

    FriendsSnack { id: snack }
}
