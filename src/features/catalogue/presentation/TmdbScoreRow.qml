import QtQuick
import Korvalune

// TMDB's score on 10 and its vote count; hidden without a score.
Row {
    id: row
    property string score
    property string votes
    visible: score !== ""
    spacing: 6
    // A page's column places it at its left edge whatever the direction; the anchor follows the mirroring.
    anchors.left: parent ? parent.left : undefined

    MaterialIcon { anchors.verticalCenter: parent.verticalCenter; name: "star"; size: 18; color: "#FFC107" }
    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: row.score
        color: "#FFC107"
        font.family: AppTextStyles.bodyMedium.family
        font.pixelSize: 14
        font.weight: Font.DemiBold
    }
    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: row.votes
        color: AppColors.textSecondary
        font.family: AppTextStyles.bodySmall.family
        font.pixelSize: 12
    }
}
