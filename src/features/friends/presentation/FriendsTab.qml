// Not `pragma ComponentBehavior: Bound`: Qt 6.4 drops a bound ListView header and footer, both used here.
// Unbound, qmllint cannot tell that their and the rows' use of this file's id is sound, so its unqualified-access
// check is off around them (marked below).
import QtQuick
import QtQuick.Layouts
import Korvalune

// The first tab of the friends screen: the own code card, then the friends (requests sent still
// unanswered after them), or a line inviting to add some. It scrolls even when short.
ListView {
    id: list
    objectName: "friendsTab"

    property string myCode
    property var controller
    signal codeCopied(string text)

    clip: true
    spacing: 8
    boundsBehavior: Flickable.DragAndOvershootBounds
    topMargin: 16
    bottomMargin: 16
    leftMargin: 16
    rightMargin: 16
    model: controller ? controller.friends : null

    // qmllint disable unqualified
    header: Item {
        width: list.width - list.leftMargin - list.rightMargin
        height: codeCard.implicitHeight + 16
        FriendCodeCard {
            id: codeCard
            width: parent.width
            code: list.myCode
            onCopied: (text) => list.codeCopied(text)
        }
    }

    footer: Item {
        objectName: "noFriends"
        visible: list.count === 0
        width: list.width - list.leftMargin - list.rightMargin
        height: visible ? Math.max(160, list.height - list.headerItem.height - list.topMargin - list.bottomMargin) : 0
        Column {
            anchors.centerIn: parent
            width: parent.width
            spacing: 12
            MaterialIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                name: "people"
                size: 56
                color: AppColors.textSecondary
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: S.noFriendsYet
                wrapMode: Text.Wrap
                color: AppColors.textSecondary
                font.family: AppTextStyles.bodyMedium.family
                font.pixelSize: 14
            }
        }
    }

    // The rows' roles are read through `model`: the tile's own properties have the roles' names.
    delegate: FriendTile {
        required property var model
        objectName: "friendTile_" + model.friendId
        width: list.width - list.leftMargin - list.rightMargin
        friendId: model.friendId
        name: model.name
        initial: model.initial
        pending: model.pending
        hasStats: model.hasStats
        level: model.level
        levelColor: model.levelColor
        dotColor: model.dotColor
        today: model.today
        streak: model.streak
        title: model.title
        onRemoveChosen: list.controller.removeFriend(friendId)
        onBlockChosen: list.controller.blockFriend(friendId)
    }
    // qmllint enable unqualified
}
