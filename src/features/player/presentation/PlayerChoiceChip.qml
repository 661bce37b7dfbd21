import QtQuick
import QtQuick.Templates as T
import Korvalune

// A choice chip of the player's sheets, with an optional round colour swatch.
T.AbstractButton {
    id: chip

    property bool selected: false
    property color swatch: "transparent"
    property bool hasSwatch: false

    focusPolicy: Qt.StrongFocus
    implicitHeight: 36
    implicitWidth: row.implicitWidth + 24

    background: Rectangle {
        radius: 18
        color: chip.selected ? AppColors.withAlpha(AppColors.primary, 0.25)
                             : (chip.down ? AppColors.withAlpha(AppColors.textPrimary, 0.08) : "transparent")
        border.width: 1
        border.color: chip.selected ? AppColors.primary : AppColors.withAlpha(AppColors.textSecondary, 0.4)
    }

    contentItem: Item {
        implicitWidth: row.implicitWidth
        implicitHeight: row.implicitHeight
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 6
            MaterialIcon {
                visible: chip.selected
                name: "check"
                size: 16
                color: AppColors.primary
                anchors.verticalCenter: parent.verticalCenter
            }
            Rectangle {
                visible: chip.hasSwatch
                width: 14
                height: 14
                radius: 7
                color: chip.swatch
                border.width: 1
                border.color: AppColors.withAlpha(AppColors.textSecondary, 0.4)
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                text: chip.text
                textFormat: Text.PlainText
                color: AppColors.textPrimary
                font.pixelSize: 14
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
}
