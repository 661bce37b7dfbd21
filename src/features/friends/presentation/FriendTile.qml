import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvalune

// One friend of the friends tab: avatar with presence dot and level badge, the name, today's minutes,
// streak and title; a request still unanswered shows only that it was sent. The menu removes or blocks.
Rectangle {
    id: tile

    property var friendId
    property string name
    property string initial: "?"
    property bool pending: false
    property bool hasStats: false
    property int level: 0
    property string levelColor: ""
    property string dotColor: ""
    property string today: ""
    property int streak: 0
    property string title: ""

    signal removeChosen()
    signal blockChosen()

    readonly property color shownLevelColor: levelColor !== "" ? levelColor : AppColors.textSecondary

    implicitHeight: 72
    radius: 12
    color: AppColors.surface

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 4
        spacing: 12

        Item {
            Layout.preferredWidth: 48
            Layout.preferredHeight: 48
            FriendAvatar {
                anchors.centerIn: parent
                initial: tile.initial
            }
            FriendStatusDot {
                objectName: "friendDot"
                visible: !tile.pending
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.margins: 2
                dotColor: tile.dotColor
            }
            Rectangle {
                objectName: "friendLevelBadge"
                visible: tile.hasStats && !tile.pending
                anchors.left: parent.left
                anchors.top: parent.top
                width: Math.max(18, badgeText.implicitWidth + 8)
                height: 18
                radius: 9
                color: tile.shownLevelColor
                Text {
                    id: badgeText
                    anchors.centerIn: parent
                    text: tile.level
                    color: "white"
                    font.pixelSize: 10
                    font.weight: Font.Bold
                }
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            Text {
                objectName: "friendName"
                horizontalAlignment: Text.AlignLeft
                Layout.fillWidth: true
                text: tile.name
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: AppColors.textPrimary
                font.family: AppTextStyles.titleMedium.family
                font.pixelSize: 15
                font.weight: Font.DemiBold
            }
            Text {
                objectName: "friendSubtitle"
                horizontalAlignment: Text.AlignLeft
                visible: tile.pending || !tile.hasStats
                Layout.fillWidth: true
                text: tile.pending ? S.friendRequestSent : S.friendOffline
                elide: Text.ElideRight
                color: AppColors.textSecondary
                font.family: AppTextStyles.bodySmall.family
                font.pixelSize: 13
            }
            RowLayout {
                objectName: "friendStatsRow"
                visible: tile.hasStats && !tile.pending
                Layout.fillWidth: true
                spacing: 4
                MaterialIcon { name: "schedule"; size: 14; color: AppColors.textSecondary }
                Text {
                    objectName: "friendToday"
                    text: tile.today
                    color: AppColors.textSecondary
                    font.pixelSize: 13
                }
                MaterialIcon {
                    visible: tile.streak > 0
                    Layout.leftMargin: 6
                    name: "local_fire_department"
                    size: 14
                    color: "#FF5C5C"
                }
                Text {
                    objectName: "friendStreak"
                    visible: tile.streak > 0
                    text: tile.streak
                    color: "#FF5C5C"
                    font.pixelSize: 13
                }
                Text {
                    objectName: "friendTitle"
                    horizontalAlignment: Text.AlignLeft
                    Layout.fillWidth: true
                    Layout.leftMargin: 6
                    text: tile.title
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: tile.shownLevelColor
                    font.pixelSize: 13
                }
            }
        }

        ToolButton {
            id: menuButton
            objectName: "friendMenuButton"
            Layout.preferredWidth: 44
            Layout.preferredHeight: 44
            contentItem: MaterialIcon { name: "more_vert"; color: AppColors.textSecondary }
            onClicked: menu.open()
            Menu {
                id: menu
                objectName: "friendMenu"
                y: menuButton.height
                MenuItem {
                    objectName: "friendMenuRemove"
                    text: S.removeFriendLabel
                    onTriggered: tile.removeChosen()
                }
                MenuItem {
                    objectName: "friendMenuBlock"
                    text: S.blockFriend
                    onTriggered: tile.blockChosen()
                }
            }
        }
    }
}
