import QtQuick
import QtQuick.Controls
import Korvalune

// One episode of a season: cover, "N. Title", its minutes and a play icon. Up on the first row leaves the
// list for the season tabs.
ItemDelegate {
    id: tile
    property string label
    property string minutes
    property string coverUrl
    property bool firstRow: false
    property Item upTarget
    // The row's own fill and border are its focus look.
    readonly property bool drawsOwnFocus: true
    signal activate()

    implicitHeight: 64
    focusPolicy: Qt.StrongFocus
    onClicked: tile.activate()
    Keys.onUpPressed: (event) => {
        if (tile.firstRow && tile.upTarget) {
            tile.upTarget.forceActiveFocus(Qt.TabFocusReason)
            event.accepted = true
        } else {
            event.accepted = false
        }
    }

    background: Rectangle {
        radius: 8
        color: tile.activeFocus ? AppColors.withAlpha(AppColors.primary, 0.15)
                                : tile.hovered ? AppColors.withAlpha(AppColors.primary, 0.06) : "transparent"
        border.width: tile.activeFocus ? 1.5 : 0
        border.color: AppColors.primary
        Behavior on color { ColorAnimation { duration: 150 } }
    }
    contentItem: Item {
        implicitHeight: 48
        Rectangle {
            id: thumb
            width: 80
            height: 48
            radius: 6
            anchors.verticalCenter: parent.verticalCenter
            color: AppColors.surfaceVariant
            MaterialIcon {
                anchors.centerIn: parent
                visible: tile.coverUrl === ""
                name: "play_circle_outline"
                size: 22
                color: AppColors.textSecondary
            }
            CachedImage {
                anchors.fill: parent
                visible: tile.coverUrl !== ""
                address: tile.coverUrl
                radius: 6
            }
        }
        Column {
            anchors.left: thumb.right
            anchors.leftMargin: 12
            anchors.right: play.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            Text {
                horizontalAlignment: Text.AlignLeft
                width: parent.width
                text: tile.label
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: tile.activeFocus ? "white" : AppColors.textPrimary
                font.family: AppTextStyles.bodyMedium.family
                font.pixelSize: 14
            }
            Text {
                visible: text !== ""
                text: tile.minutes
                color: AppColors.textSecondary
                font.family: AppTextStyles.bodySmall.family
                font.pixelSize: 12
            }
        }
        MaterialIcon {
            id: play
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            name: "play_arrow"
            size: 22
            color: AppColors.primary
        }
    }
}
