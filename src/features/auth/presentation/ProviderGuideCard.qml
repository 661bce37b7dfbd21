import QtQuick
import QtQuick.Layouts
import Korvalune

// A card of the provider guide and of the choice sheet: a tinted icon tile, a title and a
// description, and an arrow at the end.
FocusableCard {
    id: card

    property string icon
    property color tint
    property string title
    property string description
    property real tileSize: 40
    property string trailingIcon: "chevron_right"

    implicitHeight: row.implicitHeight + 24
    radius: 12

    Rectangle {
        width: card.width
        height: card.height
        radius: 12
        color: AppColors.surface
        border.width: 1
        border.color: AppColors.withAlpha(AppColors.textSecondary, 0.2)

        RowLayout {
            id: row
            anchors.fill: parent
            anchors.margins: 12
            spacing: 12
            Rectangle {
                Layout.preferredWidth: card.tileSize
                Layout.preferredHeight: card.tileSize
                radius: 10
                color: AppColors.withAlpha(card.tint, 0.15)
                MaterialIcon { anchors.centerIn: parent; name: card.icon; size: 22; color: card.tint }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    horizontalAlignment: Text.AlignLeft
                    Layout.fillWidth: true
                    text: card.title
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: AppColors.textPrimary
                    font.pixelSize: AppTextStyles.bodyMedium.font.pixelSize
                    font.weight: Font.DemiBold
                }
                Text {
                    horizontalAlignment: Text.AlignLeft
                    Layout.fillWidth: true
                    text: card.description
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: AppColors.textSecondary
                    font.pixelSize: AppTextStyles.bodySmall.font.pixelSize
                }
            }
            MaterialIcon { name: card.trailingIcon; size: 20; Layout.preferredWidth: 20; Layout.preferredHeight: 20; color: AppColors.textSecondary }
        }
    }
}
