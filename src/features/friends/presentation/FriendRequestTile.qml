import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvalune

// A friend request received: who sent it, their code, and accept or reject.
Rectangle {
    id: tile

    property string name
    property string initial: "?"
    property string code

    signal accepted()
    signal rejected()

    implicitHeight: 72
    radius: 12
    color: AppColors.surface

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 4
        spacing: 12
        FriendAvatar { initial: tile.initial }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            Text {
                horizontalAlignment: Text.AlignLeft
                Layout.fillWidth: true
                text: tile.name
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: AppColors.textPrimary
                font.family: AppTextStyles.titleMedium.family
                font.pixelSize: 15
                font.weight: Font.DemiBold
            }
            Text {
                horizontalAlignment: Text.AlignLeft
                Layout.fillWidth: true
                text: tile.code
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: AppColors.textSecondary
                font.family: "JetBrains Mono"
                font.pixelSize: 12
            }
        }
        ToolButton {
            objectName: "requestAccept"
            Layout.preferredWidth: 44
            Layout.preferredHeight: 44
            contentItem: MaterialIcon { name: "check_circle"; color: "#4CAF50" }
            ToolTip.visible: hovered || visualFocus
            ToolTip.text: S.acceptRequest
            onClicked: tile.accepted()
        }
        ToolButton {
            objectName: "requestReject"
            Layout.preferredWidth: 44
            Layout.preferredHeight: 44
            contentItem: MaterialIcon { name: "cancel"; color: "#FF5C5C" }
            ToolTip.visible: hovered || visualFocus
            ToolTip.text: S.rejectRequest
            onClicked: tile.rejected()
        }
    }
}
