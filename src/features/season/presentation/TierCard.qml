import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvalune

// One tier of the season: its number, its reward and the XP it needs, then a claim button once reached
// (violet), a check once claimed (green) or a lock.
Rectangle {
    id: card

    property int number
    property var xpRequired: 0
    property string rewardType
    property string rewardName
    property bool unlocked: false
    property bool claimed: false
    // The claim is being handled: the button waits.
    property bool claiming: false
    signal claimRequested()

    readonly property color violet: "#8B5CF6"
    readonly property color green: "#4CAF50"
    readonly property bool claimable: unlocked && !claimed

    implicitHeight: 72
    radius: 12
    color: claimed ? AppColors.withAlpha(green, 0.1)
         : unlocked ? AppColors.surface : AppColors.withAlpha(AppColors.surface, 0.4)
    border.width: claimable ? 1 : 0
    border.color: AppColors.withAlpha(violet, 0.5)

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 14
        anchors.rightMargin: 14
        spacing: 12

        Rectangle {
            objectName: "tierBadge"
            implicitWidth: 40
            implicitHeight: 40
            radius: 20
            color: card.unlocked ? card.violet : AppColors.surfaceVariant
            Text {
                anchors.centerIn: parent
                text: card.number
                font.family: AppTextStyles.titleMedium.family
                font.pixelSize: 15
                font.bold: true
                color: card.unlocked ? "white" : AppColors.textSecondary
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            RowLayout {
                Layout.fillWidth: true
                spacing: 6
                RewardIcon {
                    objectName: "tierRewardIcon"
                    size: 18
                    color: card.unlocked ? card.violet : AppColors.textSecondary
                    rewardType: card.rewardType
                }
                Text {
                    objectName: "tierRewardName"
                    horizontalAlignment: Text.AlignLeft
                    Layout.fillWidth: true
                    text: card.rewardName
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.family: AppTextStyles.bodyMedium.family
                    font.pixelSize: 14
                    font.weight: Font.Medium
                    color: card.unlocked ? AppColors.textPrimary : AppColors.textSecondary
                }
            }
            Text {
                objectName: "tierXp"
                text: card.xpRequired + " XP"
                font.family: AppTextStyles.bodySmall.family
                font.pixelSize: 12
                color: AppColors.textSecondary
            }
        }

        ClaimButton {
            objectName: "tierClaim"
            visible: card.claimable
            enabled: !card.claiming
            fill: card.violet
            onClicked: card.claimRequested()
        }
        MaterialIcon {
            objectName: "tierClaimed"
            visible: card.claimed
            name: "check_circle"
            size: 24
            color: card.green
        }
        MaterialIcon {
            objectName: "tierLocked"
            visible: !card.unlocked
            name: "lock_outline"
            size: 22
            color: AppColors.textSecondary
        }
    }
}
