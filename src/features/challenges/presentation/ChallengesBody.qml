pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvalune

// The loaded challenges: a heading and the cards of the dailies, then of the weeklies. An empty list keeps
// its heading alone.
Flickable {
    id: body

    property var dailies
    property var weeklies
    signal claimed(int challengeId)

    clip: true
    contentWidth: width
    contentHeight: column.implicitHeight + 32
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar {}

    component Heading: RowLayout {
        property alias icon: glyph.name
        property alias iconColor: glyph.color
        property alias text: label.text
        spacing: 8
        MaterialIcon { id: glyph; size: 20 }
        Text {
            id: label
            horizontalAlignment: Text.AlignLeft
            Layout.fillWidth: true
            font.family: AppTextStyles.titleMedium.family
            font.pixelSize: 16
            font.weight: Font.DemiBold
            color: AppColors.textPrimary
            elide: Text.ElideRight
        }
    }

    ColumnLayout {
        id: column
        x: 16
        y: 16
        width: body.width - 32
        spacing: 12

        Heading {
            objectName: "dailyHeading"
            Layout.fillWidth: true
            icon: "today"
            iconColor: "#4A9EFF"
            text: S.dailyChallenges
        }
        Repeater {
            model: body.dailies
            ChallengeCard {
                required property int challengeId
                required label
                required fraction
                required progressText
                required rewardType
                required rewardText
                required completed
                required claimed
                required claiming
                objectName: "challengeCard_" + challengeId
                Layout.fillWidth: true
                isWeekly: false
                onClaimRequested: body.claimed(challengeId)
            }
        }

        Heading {
            objectName: "weeklyHeading"
            Layout.fillWidth: true
            Layout.topMargin: 12
            icon: "date_range"
            iconColor: "#8B5CF6"
            text: S.weeklyChallenges
        }
        Repeater {
            model: body.weeklies
            ChallengeCard {
                required property int challengeId
                required label
                required fraction
                required progressText
                required rewardType
                required rewardText
                required completed
                required claimed
                required claiming
                objectName: "challengeCard_" + challengeId
                Layout.fillWidth: true
                isWeekly: true
                onClaimRequested: body.claimed(challengeId)
            }
        }
    }
}
