pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvalune

// The list of backups to restore, newest first. Choosing an entry closes the list with it; its
// delete button removes the file at once.
Dialog {
    id: dialog
    property var entries: []
    signal entryChosen(string path)
    signal deleteRequested(string path)

    objectName: "backupListDialog"
    parent: Overlay.overlay
    modal: true
    anchors.centerIn: parent
    width: Math.min(480, (parent ? parent.width : 480) - 32)
    height: Math.min(implicitHeight, (parent ? parent.height : 600) - 64)
    title: S.restoreBackup
    background: Rectangle { color: AppColors.surface; radius: 16 }
    onOpened: if (list.count > 0) list.itemAtIndex(0).forceActiveFocus()
    header: Text {
        text: dialog.title
        padding: 20
        bottomPadding: 8
        color: AppColors.textPrimary
        font.family: AppTextStyles.titleMedium.family
        font.pixelSize: 17
        font.weight: Font.DemiBold
    }
    contentItem: ListView {
        id: list
        objectName: "backupList"
        implicitHeight: contentHeight
        clip: true
        model: dialog.entries
        keyNavigationEnabled: false
        delegate: Column {
            id: entry
            required property var modelData
            required property int index
            width: ListView.view.width
            function forceActiveFocus() { pick.forceActiveFocus() }
            Rectangle {
                visible: entry.index > 0
                width: parent.width
                height: 1
                color: AppColors.surfaceVariant
            }
            RowLayout {
                width: parent.width
                spacing: 4
                ItemDelegate {
                    id: pick
                    objectName: "backupEntry"
                    Layout.fillWidth: true
                    focusPolicy: Qt.StrongFocus
                    onClicked: {
                        const path = entry.modelData.path
                        dialog.close()
                        dialog.entryChosen(path)
                    }
                    contentItem: RowLayout {
                        spacing: 14
                        MaterialIcon { name: "file_present"; size: 22; color: AppColors.textSecondary }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 2
                            Text {
                                horizontalAlignment: Text.AlignLeft
                                Layout.fillWidth: true
                                text: entry.modelData.title
                                textFormat: Text.PlainText
                                color: AppColors.textPrimary
                                font.family: AppTextStyles.bodyMedium.family
                                font.pixelSize: 14
                                elide: Text.ElideRight
                            }
                            Text {
                                horizontalAlignment: Text.AlignLeft
                                Layout.fillWidth: true
                                text: entry.modelData.subtitle
                                textFormat: Text.PlainText
                                color: AppColors.textSecondary
                                font.family: AppTextStyles.bodySmall.family
                                font.pixelSize: 12
                                elide: Text.ElideRight
                            }
                        }
                    }
                }
                ToolButton {
                    objectName: "backupDelete"
                    focusPolicy: Qt.StrongFocus
                    contentItem: MaterialIcon { name: "delete_outline"; size: 20; color: "#FF5C5C" }
                    onClicked: dialog.deleteRequested(entry.modelData.path)
                }
            }
        }
    }
    footer: DialogButtonBox {
        background: null
        Button {
            objectName: "backupListCancel"
            text: S.cancel
            flat: true
            onClicked: dialog.close()
        }
    }
}
