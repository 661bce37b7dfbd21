pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvalune

// The loaded season: a header card with the tier reached and the XP bar, then the tiers in order, made as
// they scroll into view.
ColumnLayout {
    id: body

    property var controller

    spacing: 12

    Rectangle {
        objectName: "seasonHeader"
        Layout.fillWidth: true
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        Layout.topMargin: 8
        implicitHeight: header.implicitHeight + 40
        radius: 16
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: AppColors.withAlpha("#8B5CF6", 0.3) }
            GradientStop { position: 1; color: AppColors.withAlpha("#4A9EFF", 0.3) }
        }

        ColumnLayout {
            id: header
            anchors.fill: parent
            anchors.margins: 20
            spacing: 8
            Text {
                objectName: "seasonName"
                horizontalAlignment: Text.AlignLeft
                Layout.fillWidth: true
                text: "Premiers Pas"
                font.family: AppTextStyles.titleLarge.family
                font.pixelSize: 22
                font.weight: Font.Bold
                color: AppColors.textPrimary
                elide: Text.ElideRight
            }
            Text {
                objectName: "seasonTierText"
                horizontalAlignment: Text.AlignLeft
                Layout.fillWidth: true
                text: S.seasonTier + " " + body.controller.currentTier + " / " + body.controller.tierCount
                font.family: AppTextStyles.bodyMedium.family
                font.pixelSize: 14
                color: AppColors.textSecondary
                elide: Text.ElideRight
            }
            Rectangle {
                objectName: "seasonBar"
                Layout.fillWidth: true
                Layout.topMargin: 4
                implicitHeight: 8
                radius: 4
                color: AppColors.withAlpha(AppColors.textPrimary, 0.12)
                Rectangle {
                    objectName: "seasonBarFill"
                    width: parent.width * body.controller.progressFraction
                    height: parent.height
                    radius: 4
                    color: "#8B5CF6"
                }
            }
            Text {
                objectName: "seasonXp"
                text: body.controller.currentXp + " XP"
                font.family: AppTextStyles.bodySmall.family
                font.pixelSize: 12
                font.bold: true
                color: "#8B5CF6"
            }
        }
    }

    ListView {
        id: list
        objectName: "tierList"
        Layout.fillWidth: true
        Layout.fillHeight: true
        clip: true
        spacing: 8
        leftMargin: 16
        rightMargin: 16
        bottomMargin: 16
        boundsBehavior: Flickable.StopAtBounds
        model: body.controller ? body.controller.tiers : null
        ScrollBar.vertical: ScrollBar {}
        delegate: TierCard {
            required property int tier
            required xpRequired
            required rewardType
            required rewardName
            required unlocked
            required claimed
            required claiming
            objectName: "tierCard_" + tier
            width: list.width - list.leftMargin - list.rightMargin
            number: tier
            onClaimRequested: body.controller.claim(tier)
        }
    }
}
