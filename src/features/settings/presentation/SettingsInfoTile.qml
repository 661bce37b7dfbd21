import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvalune

// A settings row that only tells: icon, title and a one-line subtitle. It takes the focus and shows a
// press, but activating it does nothing.
ItemDelegate {
    id: tile
    property string iconName
    property string title
    property string subtitle
    // A longer subtitle wraps onto this many lines; the row grows with it.
    property int subtitleLines: 1

    Layout.fillWidth: true
    focusPolicy: Qt.StrongFocus
    implicitHeight: Math.max(60, implicitContentHeight + 16)
    leftPadding: 16
    rightPadding: 16
    background: Rectangle {
        radius: 12
        color: tile.down ? AppColors.withAlpha(AppColors.textSecondary, 0.16)
             : tile.hovered ? AppColors.withAlpha(AppColors.textSecondary, 0.08) : "transparent"
    }
    contentItem: RowLayout {
        spacing: 18
        MaterialIcon { name: tile.iconName; size: 22; color: AppColors.textSecondary }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                text: tile.title
                textFormat: Text.PlainText
                color: AppColors.textPrimary
                font.family: AppTextStyles.bodyMedium.family
                font.pixelSize: 14
                elide: Text.ElideRight
            }
            Text {
                objectName: "infoSubtitle"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                text: tile.subtitle
                textFormat: Text.PlainText
                color: AppColors.textSecondary
                font.family: AppTextStyles.bodySmall.family
                font.pixelSize: 12
                wrapMode: tile.subtitleLines > 1 ? Text.Wrap : Text.NoWrap
                maximumLineCount: tile.subtitleLines
                elide: Text.ElideRight
            }
        }
    }
}
