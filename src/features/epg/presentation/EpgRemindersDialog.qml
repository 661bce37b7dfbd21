pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvalune

// The active reminders, read when the dialog opens, each with a delete button. A deletion closes the
// dialog; the page then opens it again with the new list.
Dialog {
    id: dialog
    objectName: "epgRemindersDialog"
    property EpgGuidePage page
    property var entries: []

    modal: true
    anchors.centerIn: Overlay.overlay
    width: Math.min(440, (parent ? parent.width : 440) - 32)
    height: Math.min(implicitHeight, (parent ? parent.height : 600) - 48)
    background: Rectangle { color: AppColors.surface; radius: 16 }
    onAboutToShow: entries = page ? page.activeReminders() : []

    header: RowLayout {
        spacing: 8
        MaterialIcon {
            Layout.leftMargin: 20
            Layout.topMargin: 20
            name: "notifications_none"
            color: "#8B5CF6"
        }
        Text {
            horizontalAlignment: Text.AlignLeft
            Layout.fillWidth: true
            Layout.topMargin: 20
            Layout.rightMargin: 20
            text: S.myReminders
            color: AppColors.textPrimary
            font: AppTextStyles.titleMedium.font
            elide: Text.ElideRight
        }
    }

    contentItem: Item {
        implicitHeight: dialog.entries.length === 0 ? emptyText.implicitHeight + 32 : Math.min(list.contentHeight, 360)
        implicitWidth: 360
        Text {
            id: emptyText
            objectName: "epgRemindersEmpty"
            visible: dialog.entries.length === 0
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: S.noActiveReminders
            color: AppColors.textSecondary
            font: AppTextStyles.bodyMedium.font
        }
        ListView {
            id: list
            objectName: "epgRemindersList"
            anchors.fill: parent
            visible: dialog.entries.length > 0
            clip: true
            model: dialog.entries
            boundsBehavior: Flickable.StopAtBounds
            delegate: Column {
                id: entry
                required property var modelData
                required property int index
                width: list.width
                Rectangle {
                    width: parent.width
                    height: 1
                    visible: entry.index > 0
                    color: Qt.rgba(AppColors.textSecondary.r, AppColors.textSecondary.g, AppColors.textSecondary.b, 0.25)
                }
                RowLayout {
                    width: parent.width
                    height: 60
                    spacing: 12
                    MaterialIcon { name: "notifications_active"; size: 20; color: "#8B5CF6" }
                    Column {
                        Layout.fillWidth: true
                        spacing: 2
                        Text {
                            objectName: "epgReminderTitle"
                            horizontalAlignment: Text.AlignLeft
                            width: parent.width
                            text: entry.modelData.title
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: AppColors.textPrimary
                            font: AppTextStyles.bodyMedium.font
                        }
                        Text {
                            horizontalAlignment: Text.AlignLeft
                            width: parent.width
                            text: entry.modelData.channelName + " · " + entry.modelData.startText
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: AppColors.textSecondary
                            font: AppTextStyles.bodySmall.font
                        }
                    }
                    ToolButton {
                        objectName: "epgReminderDelete_" + entry.index
                        contentItem: MaterialIcon { name: "delete_outline"; size: 18; color: "#FF5C5C" }
                        Accessible.name: entry.modelData.title
                        onClicked: {
                            const id = entry.modelData.id
                            dialog.close()
                            dialog.page.deleteReminder(id)
                        }
                    }
                }
            }
        }
    }

    footer: DialogButtonBox {
        background: null
        Button {
            objectName: "epgRemindersClose"
            text: S.close
            flat: true
            onClicked: dialog.close()
        }
    }
}
