import QtQuick
import Korvalune

// A figure in its colour above its label in small type.
Column {
    id: stat
    property string label
    property string value
    property color tint: AppColors.textSecondary
    spacing: 2
    Text {
        width: stat.width
        horizontalAlignment: Text.AlignHCenter
        text: stat.value
        color: stat.tint
        font.family: AppTextStyles.titleMedium.family
        font.pixelSize: 14
        font.weight: Font.DemiBold
        elide: Text.ElideRight
    }
    Text {
        width: stat.width
        horizontalAlignment: Text.AlignHCenter
        text: stat.label
        color: AppColors.textSecondary
        font.pixelSize: 11
        // A long label ("Taux de rafraîchissement") takes a second line rather than losing its end.
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
    }
}
