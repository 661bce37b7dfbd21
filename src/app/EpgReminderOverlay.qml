import QtQuick
import Korvalune

// Shows a due programme reminder at the bottom of the page for 8 s.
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
            noticeTimer.restart()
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
        color: AppColors.surfaceVariant

        Text {
            id: icon
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            text: "🔔"
            font.pixelSize: 20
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
                width: parent.width
                text: notice.headline
                elide: Text.ElideRight
                textFormat: Text.PlainText
                color: AppColors.textPrimary
                font: AppTextStyles.font(AppColors.textPrimary, 600, 14).font
            }
            Text {
                id: detailText
                width: parent.width
                text: notice.detail
                elide: Text.ElideRight
                textFormat: Text.PlainText
                color: AppColors.textSecondary
                font: AppTextStyles.font(AppColors.textSecondary, 400, 12).font
            }
        }
        Timer {
            id: noticeTimer
            interval: 8000
            onTriggered: notice.visible = false
        }
    }
}
