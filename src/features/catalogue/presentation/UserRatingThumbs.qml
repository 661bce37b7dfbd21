pragma ComponentBehavior: Bound

import QtQuick
import Korvalune

// The user's own rating of a movie ("vod") or series: four thumbs from "Nul" to "Top !". Choosing the
// selected one again clears the rating.
Column {
    id: root

    property string contentId
    property string contentType: "vod"
    readonly property int rating: controller.rating

    spacing: 8
    // Narrower than the page's column, which places it at its left edge whatever the direction: the anchor
    // follows the layout's mirroring.
    anchors.left: parent ? parent.left : undefined

    UserRatingController {
        id: controller
        contentId: root.contentId
        contentType: root.contentType
    }

    Text {
        objectName: "yourRatingTitle"
        horizontalAlignment: Text.AlignLeft
        width: root.width
        text: S.yourRating
        textFormat: Text.PlainText
        color: AppColors.textPrimary
        font.family: AppTextStyles.titleMedium.family
        font.pixelSize: 16
        font.weight: Font.DemiBold
    }
    Row {
        id: buttons
        width: root.width
        spacing: 8
        Repeater {
            model: [
                { value: -2, icon: "thumb_down", doubled: true, color: "#EF5350", label: S.filterBad },
                { value: -1, icon: "thumb_down", doubled: false, color: "#FFA726", label: S.filterMeh },
                { value: 1, icon: "thumb_up", doubled: false, color: "#4CAF50", label: S.filterGood },
                { value: 2, icon: "thumb_up", doubled: true, color: "#4A9EFF", label: S.ratingTop }
            ]
            delegate: ThumbButton {
                required property var modelData
                objectName: "thumb" + modelData.value
                width: (buttons.width - buttons.spacing * 3) / 4
                iconName: modelData.icon
                label: modelData.label
                doubled: modelData.doubled
                buttonColor: modelData.color
                selected: controller.rating === modelData.value
                onActivated: controller.choose(modelData.value)
            }
        }
    }
}
