import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvalune

// A settings row that does something: icon, label and a chevron. Click, Enter, Space or Select runs it.
ItemDelegate {
    id: tile
    property string iconName
    property string label
    // Unset: the palette's primary text colour.
    property color tint: "transparent"
    readonly property color shownColor: tint.a > 0 ? tint : AppColors.textPrimary

    Layout.fillWidth: true
    focusPolicy: Qt.StrongFocus
    implicitHeight: 52
    leftPadding: 16
    rightPadding: 12
    opacity: enabled ? 1 : 0.5
    background: Rectangle {
        radius: 12
        color: tile.down ? AppColors.withAlpha(AppColors.textSecondary, 0.16)
             : tile.hovered ? AppColors.withAlpha(AppColors.textSecondary, 0.08) : "transparent"
    }
    contentItem: RowLayout {
        spacing: 18
        MaterialIcon { name: tile.iconName; size: 22; color: tile.shownColor }
        Text {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignLeft
            text: tile.label
            color: tile.shownColor
            font.family: AppTextStyles.bodyMedium.family
            font.pixelSize: 14
            elide: Text.ElideRight
        }
        MaterialIcon { name: "chevron_right"; size: 18; color: AppColors.textSecondary }
    }
}
