pragma ComponentBehavior: Bound

import QtQuick
import Korvalune

// The second tab of the friends screen: the requests received, each accepted or rejected here.
Item {
    id: tab
    objectName: "requestsTab"
    property var controller

    Text {
        objectName: "noRequests"
        visible: list.count === 0
        anchors.centerIn: parent
        width: Math.min(implicitWidth, parent.width - 32)
        horizontalAlignment: Text.AlignHCenter
        text: S.pendingRequests
        wrapMode: Text.Wrap
        color: AppColors.textSecondary
        font.family: AppTextStyles.bodyMedium.family
        font.pixelSize: 14
    }

    ListView {
        id: list
        anchors.fill: parent
        clip: true
        spacing: 8
        topMargin: 16
        bottomMargin: 16
        leftMargin: 16
        rightMargin: 16
        model: tab.controller ? tab.controller.requests : null
        delegate: FriendRequestTile {
            required property var model
            readonly property var friendId: model.friendId
            objectName: "requestTile_" + friendId
            name: model.name
            initial: model.initial
            code: model.code
            width: list.width - list.leftMargin - list.rightMargin
            onAccepted: tab.controller.acceptRequest(friendId)
            onRejected: tab.controller.rejectRequest(friendId)
        }
    }
}
