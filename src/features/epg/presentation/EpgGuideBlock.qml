import QtQuick
import QtQuick.Templates as T
import Korvalune

// One programme on a guide row, placed by the page. Only a programme that has not started can be
// pressed (it toggles its reminder); the others take no focus and ignore presses.
T.AbstractButton {
    id: block
    objectName: "epgBlock_" + rowIndex + "_" + (self ? self.index : -1)

    property var programme: ({})
    readonly property var self: programme
    property int rowIndex: -1
    property EpgGuidePage page
    signal revealed(real left, real width)

    x: self.left
    y: 2
    width: Math.max(1, self.width - 1)
    height: 56
    visible: self.visible
    enabled: self.tappable
    focusPolicy: Qt.StrongFocus
    onClicked: page.toggleReminder(rowIndex, self.index)
    onActiveFocusChanged: if (activeFocus) revealed(self.left, self.width)

    background: Rectangle {
        radius: 4
        color: block.self.now ? Qt.rgba(0x4A / 255, 0x9E / 255, 1, 0.25)
             : block.self.reminder ? Qt.rgba(0x8B / 255, 0x5C / 255, 0xF6 / 255, 0.15)
             : block.down ? Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.2)
             : AppColors.surface
        border.width: 1
        border.color: block.self.now ? Qt.rgba(0x4A / 255, 0x9E / 255, 1, 0.5)
                    : block.self.reminder ? Qt.rgba(0x8B / 255, 0x5C / 255, 0xF6 / 255, 0.5)
                    : Qt.rgba(AppColors.textSecondary.r, AppColors.textSecondary.g, AppColors.textSecondary.b, 0.25)
    }

    contentItem: Item {
        clip: true
        Column {
            anchors.left: parent.left
            anchors.leftMargin: 6
            anchors.right: bell.visible ? bell.left : parent.right
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            Text {
                objectName: "epgBlockTitle"
                horizontalAlignment: Text.AlignLeft
                width: parent.width
                text: block.self.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: AppColors.textPrimary
                font.family: AppTextStyles.bodySmall.family
                font.pixelSize: 11
                font.weight: block.self.now ? Font.Bold : Font.Normal
            }
            Text {
                objectName: "epgBlockTimes"
                horizontalAlignment: Text.AlignLeft
                width: parent.width
                visible: block.self.showTimes
                text: block.self.times
                elide: Text.ElideRight
                maximumLineCount: 1
                color: AppColors.textSecondary
                font.family: AppTextStyles.bodySmall.family
                font.pixelSize: 9
            }
        }
        MaterialIcon {
            id: bell
            objectName: "epgBlockBell"
            anchors.right: parent.right
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            visible: block.self.showBell
            name: "notifications_active"
            size: 12
            color: "#8B5CF6"
        }
    }
}
