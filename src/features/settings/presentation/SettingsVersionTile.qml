import QtQuick
import QtQuick.Layouts
import Korvalune

// The product name and its version, with no action.
RowLayout {
    id: row
    property string version: AboutInfo.appVersion
    Layout.fillWidth: true
    Layout.leftMargin: 16
    Layout.rightMargin: 16
    Layout.topMargin: 12
    Layout.bottomMargin: 12
    spacing: 16
    MaterialIcon { name: "info_outline"; size: 22; color: AppColors.textSecondary }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 2
        Text {
            objectName: "versionTitle"
            horizontalAlignment: Text.AlignLeft
            Layout.fillWidth: true
            text: "Korvalune"
            color: AppColors.textPrimary
            font.family: AppTextStyles.bodyMedium.family
            font.pixelSize: 14
        }
        Text {
            objectName: "versionLine"
            horizontalAlignment: Text.AlignLeft
            Layout.fillWidth: true
            text: S.version + " " + row.version + " · " + AboutInfo.tagline
            color: AppColors.textSecondary
            font.family: AppTextStyles.bodySmall.family
            font.pixelSize: 12
            maximumLineCount: 1
            elide: Text.ElideRight
        }
    }
}
