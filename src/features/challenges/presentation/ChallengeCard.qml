import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvalune

// One challenge: its name and reward, a bar of its progress with the figures, and the claim button once it
// is completed (a check once claimed). Blue for a daily, violet for a weekly, green for completion.
Rectangle {
    id: card

    property bool isWeekly: false
    property string label
    property real fraction: 0
    property string progressText
    property string rewardType
    property string rewardText
    property bool completed: false
    property bool claimed: false
    // The claim is being handled: the button waits.
    property bool claiming: false
    signal claimRequested()

    readonly property color accent: isWeekly ? "#8B5CF6" : "#4A9EFF"
    readonly property color green: "#4CAF50"
    readonly property bool claimable: completed && !claimed

    implicitHeight: content.implicitHeight + 28
    radius: 12
    color: AppColors.surface
    opacity: claimed ? 0.5 : 1
    border.width: claimable ? 1.5 : 0
    border.color: green

    ColumnLayout {
        id: content
        anchors.fill: parent
        anchors.margins: 14
        spacing: 10

        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            Text {
                objectName: "challengeLabel"
                horizontalAlignment: Text.AlignLeft
                Layout.fillWidth: true
                text: card.label
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font.family: AppTextStyles.bodyLarge.family
                font.pixelSize: 15
                font.weight: Font.Medium
                font.strikeout: card.claimed
                color: card.claimed ? AppColors.textSecondary : AppColors.textPrimary
            }
            Rectangle {
                objectName: "rewardChip"
                Layout.alignment: Qt.AlignTop
                implicitWidth: chip.implicitWidth + 16
                implicitHeight: chip.implicitHeight + 8
                radius: height / 2
                color: AppColors.withAlpha(card.accent, 0.15)
                RowLayout {
                    id: chip
                    anchors.centerIn: parent
                    spacing: 4
                    RewardIcon {
                        objectName: "rewardIcon"
                        size: 16
                        color: card.accent
                        rewardType: card.rewardType
                    }
                    Text {
                        objectName: "rewardXp"
                        visible: card.rewardText !== ""
                        text: card.rewardText
                        font.family: AppTextStyles.labelMedium.family
                        font.pixelSize: 12
                        font.bold: true
                        color: card.accent
                    }
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            Rectangle {
                objectName: "progressTrack"
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignVCenter
                implicitHeight: 6
                radius: 3
                color: AppColors.surfaceVariant
                Rectangle {
                    objectName: "progressFill"
                    width: parent.width * card.fraction
                    height: parent.height
                    radius: 3
                    color: card.completed ? card.green : card.accent
                }
            }
            Text {
                objectName: "progressText"
                text: card.progressText
                font.family: AppTextStyles.bodySmall.family
                font.pixelSize: 12
                color: AppColors.textSecondary
            }
            ClaimButton {
                objectName: "claimButton"
                visible: card.claimable
                enabled: !card.claiming
                fill: card.green
                onClicked: card.claimRequested()
            }
            MaterialIcon {
                objectName: "claimedIcon"
                visible: card.claimed
                name: "check_circle"
                size: 22
                color: card.green
            }
        }
    }
}
