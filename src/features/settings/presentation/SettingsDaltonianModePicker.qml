pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvalune

// The colour-vision mode as a drop-down at the end of the row.
ItemDelegate {
    id: row
    objectName: "settingsDaltonianModePicker"
    required property DisplaySettings settings
    Layout.fillWidth: true
    focusPolicy: Qt.NoFocus
    hoverEnabled: false
    background: null
    implicitHeight: 60
    leftPadding: 16
    rightPadding: 12
    contentItem: RowLayout {
        spacing: 18
        MaterialIcon { name: "palette"; size: 22; color: AppColors.textSecondary }
        Text {
            horizontalAlignment: Text.AlignLeft
            Layout.fillWidth: true
            text: S.daltonianMode
            color: AppColors.textPrimary
            font.family: AppTextStyles.bodyMedium.family
            font.pixelSize: 14
            elide: Text.ElideRight
        }
        ComboBox {
            id: combo
            objectName: "daltonianCombo"
            Layout.preferredWidth: Math.min(200, row.width * 0.45)
            focusPolicy: Qt.StrongFocus
            model: [S.daltonianNone, S.daltonianDeuteranopia, S.daltonianProtanopia, S.daltonianTritanopia]
            currentIndex: row.settings.daltonianMode
            onActivated: (index) => { if (index >= 0) row.settings.daltonianMode = index }
            font.family: AppTextStyles.bodySmall.family
            font.pixelSize: 12
            popup.background: Rectangle { color: AppColors.surface; radius: 8; border.color: AppColors.surfaceVariant }
            delegate: ItemDelegate {
                id: option
                required property string modelData
                required property int index
                width: combo.width
                focusPolicy: Qt.StrongFocus
                highlighted: combo.highlightedIndex === index
                contentItem: Text {
                    text: option.modelData
                    color: AppColors.textPrimary
                    font.family: AppTextStyles.bodySmall.family
                    font.pixelSize: 12
                    elide: Text.ElideRight
                }
            }
        }
    }
}
