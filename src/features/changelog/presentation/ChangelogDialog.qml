pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Korvalune

// What's new, once per release: the home screen opens it and marks the notes as seen when it closes
// (`closed`), whether by its button or by a click outside.
Dialog {
    id: dialog
    objectName: "changelogDialog"

    modal: true
    closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape
    anchors.centerIn: Overlay.overlay
    width: Math.min(420, (parent ? parent.width : 420) - 32)
    height: Math.min(520, implicitHeight, (parent ? parent.height : 520) - 32)
    padding: 0
    topPadding: 0
    bottomPadding: 0
    background: Rectangle { color: AppColors.surface; radius: 20; clip: true }

    // Opens the dialog over `host` (a screen item) and returns it; `closed` fires when it goes.
    function show(host) {
        if (host) parent = host
        open()
        return dialog
    }

    header: Rectangle {
        implicitHeight: headerColumn.implicitHeight + 32
        radius: 20
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: "#4A9EFF" }
            GradientStop { position: 1; color: "#8B5CF6" }
        }
        Column {
            id: headerColumn
            anchors.centerIn: parent
            spacing: 4
            Text { anchors.horizontalCenter: parent.horizontalCenter; text: "🎉"; font.pixelSize: 32 }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Nouveautés"
                color: "white"
                font.pixelSize: 20
                font.weight: Font.DemiBold
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "v" + ChangelogNotes.currentVersion
                color: Qt.rgba(1, 1, 1, 0.8)
                font: AppTextStyles.bodySmall.font
            }
        }
    }

    contentItem: ListView {
        id: list
        objectName: "changelogDialogList"
        implicitHeight: contentHeight
        clip: true
        leftMargin: 20
        rightMargin: 20
        topMargin: 16
        model: ChangelogNotes.entries
        delegate: Column {
            id: block
            required property var modelData
            required property int index
            readonly property bool latest: index === 0
            readonly property bool last: index === ListView.view.count - 1
            width: ListView.view.width - 40
            spacing: 6
            bottomPadding: last ? 0 : 12
            RowLayout {
                width: parent.width
                spacing: 8
                Rectangle {
                    objectName: block.latest ? "latestBadge" : "versionBadge"
                    implicitWidth: badgeText.implicitWidth + 12
                    implicitHeight: badgeText.implicitHeight + 6
                    radius: 8
                    color: block.latest ? Qt.rgba(0x4A / 255, 0x9E / 255, 1, 0.15) : AppColors.surfaceVariant
                    border.width: block.latest ? 1 : 0
                    border.color: "#4A9EFF"
                    Text {
                        id: badgeText
                        anchors.centerIn: parent
                        text: block.modelData.emoji + " v" + block.modelData.version
                        font.bold: true
                        font.pixelSize: 12
                        color: block.latest ? "#4A9EFF" : AppColors.textSecondary
                    }
                }
                Text {
                    horizontalAlignment: Text.AlignLeft
                    Layout.fillWidth: true
                    text: block.modelData.title
                    elide: Text.ElideRight
                    font.weight: Font.DemiBold
                    font.pixelSize: 14
                    color: AppColors.textPrimary
                }
                Text { text: block.modelData.date; font.pixelSize: 10; color: AppColors.textSecondary }
            }
            Repeater {
                model: block.modelData.items
                Row {
                    id: line
                    required property var modelData
                    width: block.width
                    spacing: 6
                    Text { id: itemEmoji; text: line.modelData.emoji; font.pixelSize: 12; font.family: "Noto Color Emoji" }
                    Text {
                        horizontalAlignment: Text.AlignLeft
                        width: parent.width - itemEmoji.width - 6
                        text: line.modelData.text
                        wrapMode: Text.Wrap
                        font: AppTextStyles.bodySmall.font
                        color: AppColors.textSecondary
                    }
                }
            }
            Rectangle {
                objectName: "blockDivider"
                visible: !block.last
                width: parent.width
                height: 1
                color: AppColors.surfaceVariant
            }
        }
    }

    footer: Item {
        implicitHeight: 52
        Button {
            objectName: "changelogDone"
            anchors.centerIn: parent
            text: "C'est noté !"
            flat: true
            font.weight: Font.DemiBold
            Material.foreground: "#4A9EFF"
            onClicked: dialog.close()
        }
    }
}
