import QtQuick
import Korvalune

// One line of a title's credits: the label and " :" emphasised, then the value, as typed. The gap between them is
// the row's, not a space ending the label: laid right to left, that space went to the label's far side and the
// value ran into it ("Christopher NolanRéalisateur :").
Row {
    id: row
    property string label
    property string value
    spacing: 4

    Text {
        id: caption
        objectName: "detailInfoLabel"
        text: row.label + " :"
        textFormat: Text.PlainText
        color: AppColors.textPrimary
        font.family: AppTextStyles.bodyMedium.family
        font.pixelSize: 14
        font.weight: Font.DemiBold
    }
    Text {
        objectName: "detailInfoValue"
        horizontalAlignment: Text.AlignLeft
        width: Math.max(0, row.width - caption.width - row.spacing)
        text: row.value
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: AppColors.textSecondary
        font.family: AppTextStyles.bodyMedium.family
        font.pixelSize: 14
    }
}
