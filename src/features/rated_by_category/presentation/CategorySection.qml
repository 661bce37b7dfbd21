pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvalune

// One category: its name, a counter per rating present, the number of titles, and its rated posters.
Column {
    id: section

    required property string name
    required property int itemCount
    required property int topCount
    required property int goodCount
    required property int mehCount
    required property int badCount
    required property var items

    // The colour of a stored rating: values outside the scale take the secondary text colour.
    function ratingColor(rating) {
        switch (rating) {
        case -2: return "#F44336"
        case -1: return "#FF9800"
        case 1: return "#4CAF50"
        case 2: return "#4A9EFF"
        default: return AppColors.textSecondary
        }
    }
    function ratingIcon(rating) { return rating < 0 ? "thumb_down" : "thumb_up" }

    spacing: 10
    topPadding: 12

    RowLayout {
        width: section.width - 32
        x: 16
        spacing: 12
        Column {
            Layout.fillWidth: true
            spacing: 6
            Text {
                objectName: "sectionName"
                horizontalAlignment: Text.AlignLeft
                width: parent.width
                text: section.name
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.family: AppTextStyles.titleMedium.family
                font.pixelSize: 16
                font.weight: Font.DemiBold
                color: AppColors.primary
            }
            Flow {
                width: parent.width
                spacing: 6
                MiniBadge { objectName: "badgeTop"; visible: section.topCount > 0; count: section.topCount; label: S.filterTop; tint: section.ratingColor(2) }
                MiniBadge { objectName: "badgeGood"; visible: section.goodCount > 0; count: section.goodCount; label: S.filterGood; tint: section.ratingColor(1) }
                MiniBadge { objectName: "badgeMeh"; visible: section.mehCount > 0; count: section.mehCount; label: S.filterMeh; tint: section.ratingColor(-1) }
                MiniBadge { objectName: "badgeBad"; visible: section.badCount > 0; count: section.badCount; label: S.filterBad; tint: section.ratingColor(-2) }
            }
        }
        Rectangle {
            objectName: "sectionPill"
            Layout.alignment: Qt.AlignTop
            implicitWidth: Math.max(28, pillText.implicitWidth + 16)
            implicitHeight: 24
            radius: 12
            color: Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.15)
            Text {
                id: pillText
                objectName: "sectionPillText"
                anchors.centerIn: parent
                text: section.itemCount
                textFormat: Text.PlainText
                font.family: AppTextStyles.labelMedium.family
                font.pixelSize: 12
                font.weight: Font.DemiBold
                color: AppColors.primary
            }
        }
    }

    ListView {
        id: strip
        objectName: "sectionStrip"
        width: section.width
        height: 190
        orientation: ListView.Horizontal
        spacing: 12
        leftMargin: 16
        rightMargin: 16
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        keyNavigationEnabled: false
        model: section.items
        delegate: RatedItemCard {
            required property var modelData
            required property int index
            objectName: "ratedCard_" + index
            height: strip.height
            item: modelData
            ratingColor: section.ratingColor(modelData.rating)
            ratingIcon: section.ratingIcon(modelData.rating)
        }
    }

    Rectangle {
        x: 16
        width: section.width - 32
        height: 1
        color: AppColors.surfaceVariant
    }
}
