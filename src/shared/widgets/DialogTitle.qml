import QtQuick
import Korvalune

// A dialog's title drawn on the dialog's own rounded box: the style's title brings a square band of its
// own colour, which shows past the box's corners and on a surface of another colour.
Text {
    padding: 20
    bottomPadding: 8
    horizontalAlignment: Text.AlignLeft
    textFormat: Text.PlainText
    color: AppColors.textPrimary
    font.family: AppTextStyles.titleMedium.family
    font.pixelSize: 17
    font.weight: Font.DemiBold
    wrapMode: Text.Wrap
    maximumLineCount: 2
    elide: Text.ElideRight
}
