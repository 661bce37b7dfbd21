import QtQuick
import QtQuick.Layouts
import Korvalune

// A section title of a statistics tab, after a Material icon.
RowLayout {
    property string title
    property string icon
    Layout.fillWidth: true
    Layout.topMargin: 8
    spacing: 8
    MaterialIcon { name: parent.icon; size: 18; color: AppColors.textSecondary }
    Text { text: parent.title; font.pixelSize: 16; font.weight: Font.DemiBold; color: AppColors.textPrimary }
}
