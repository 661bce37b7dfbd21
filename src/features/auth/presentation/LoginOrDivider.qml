import QtQuick
import QtQuick.Layouts
import Korvalune

// A divider line with "or connect" in its middle.
RowLayout {
    spacing: 12
    Rectangle { Layout.fillWidth: true; height: 1; color: AppColors.withAlpha(AppColors.textSecondary, 0.25) }
    Text {
        text: S.orConnectWith
        textFormat: Text.PlainText
        color: AppColors.textSecondary
        font.pixelSize: AppTextStyles.bodySmall.font.pixelSize
    }
    Rectangle { Layout.fillWidth: true; height: 1; color: AppColors.withAlpha(AppColors.textSecondary, 0.25) }
}
