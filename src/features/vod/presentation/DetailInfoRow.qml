import QtQuick
import Korvalune

// One line of a title's credits: the label and " : " emphasised, then the value, as typed.
Row {
    id: row
    property string label
    property string value
    spacing: 0

    Text {
        id: caption
        text: row.label + " : "
        textFormat: Text.PlainText
        color: AppColors.textPrimary
        font.family: AppTextStyles.bodyMedium.family
        font.pixelSize: 14
        font.weight: Font.DemiBold
    }
    Text {
        horizontalAlignment: Text.AlignLeft
        width: Math.max(0, row.width - caption.width)
        text: row.value
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: AppColors.textSecondary
        font.family: AppTextStyles.bodyMedium.family
        font.pixelSize: 14
    }
}
