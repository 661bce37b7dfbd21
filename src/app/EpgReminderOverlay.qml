import QtQuick
import Korvalune

// Shows a due programme reminder at the bottom of the page for 8 s (the frame times it on the app clock).
Item {
    id: root
    default property alias content: holder.data

    Item {
        id: holder
        anchors.fill: parent
    }

    Connections {
        target: AppFrame
        function onReminderDue(headline, detail) {
            notice.headline = headline
            notice.detail = detail
            notice.visible = true
        }
        function onReminderExpired() {
            notice.visible = false
        }
    }

    Rectangle {
        id: notice
        objectName: "reminderNotice"
        property string headline
        property string detail
        visible: false
        z: 1000
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottomMargin: 24
        width: Math.min(parent.width - 32, Math.max(headlineText.implicitWidth, detailText.implicitWidth) + 72)
        height: 64
        radius: 12
        color: "#8B5CF6"

        MaterialIcon {
            id: icon
            objectName: "reminderBell"
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            name: "notifications_active"
            size: 22
            color: "white"
        }
        Column {
            anchors.left: icon.right
            anchors.leftMargin: 12
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            Text {
                id: headlineText
                horizontalAlignment: Text.AlignLeft
                width: parent.width
                text: notice.headline
                elide: Text.ElideRight
                textFormat: Text.PlainText
                color: "white"
                font: AppTextStyles.font("white", 600, 14).font
            }
            Text {
                id: detailText
                horizontalAlignment: Text.AlignLeft
                width: parent.width
                text: notice.detail
                elide: Text.ElideRight
                textFormat: Text.PlainText
                color: Qt.rgba(1, 1, 1, 0.85)
                font: AppTextStyles.font(Qt.rgba(1, 1, 1, 0.85), 400, 12).font
            }
        }
    }
}
