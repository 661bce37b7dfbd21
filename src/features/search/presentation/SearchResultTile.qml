import QtQuick
import QtQuick.Layouts
import Korvalune

// One search result: picture (or the kind's placeholder), title, subtitle (or the kind's fixed text) and a
// chevron. Activating it runs the row's action.
FocusableCard {
    id: tile

    property string title
    // "channel", "vod" or "series"
    property string type: "channel"
    property string imageUrl
    property string subtitle

    readonly property string placeholderIcon: type === "channel" ? "live_tv" : type === "vod" ? "movie" : "tv"
    readonly property string fixedSubtitle: type === "channel" ? "Chaîne live" : type === "vod" ? "Film" : "Série"

    radius: 8
    enlargeOnFocus: false
    implicitHeight: 64

    RowLayout {
        width: tile.width
        height: tile.height
        spacing: 12

        Item {
            Layout.leftMargin: 16
            Layout.preferredWidth: 56
            Layout.preferredHeight: 40
            CachedImage {
                objectName: "tileImage"
                visible: tile.imageUrl !== ""
                anchors.fill: parent
                address: tile.imageUrl
                boxWidth: 56
                boxHeight: 40
                radius: 6
            }
            Rectangle {
                objectName: "tilePlaceholder"
                visible: tile.imageUrl === ""
                anchors.fill: parent
                radius: 6
                color: AppColors.surface
                MaterialIcon {
                    anchors.centerIn: parent
                    name: tile.placeholderIcon
                    size: 20
                    color: AppColors.textSecondary
                }
            }
        }
        Column {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            spacing: 2
            Text {
                objectName: "tileTitle"
                horizontalAlignment: Text.AlignLeft
                width: parent.width
                text: tile.title
                textFormat: Text.PlainText
                font: AppTextStyles.bodyMedium.font
                color: AppColors.textPrimary
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Text {
                objectName: "tileSubtitle"
                horizontalAlignment: Text.AlignLeft
                width: parent.width
                text: tile.subtitle !== "" ? tile.subtitle : tile.fixedSubtitle
                textFormat: Text.PlainText
                font: AppTextStyles.bodySmall.font
                color: AppColors.textSecondary
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
        MaterialIcon {
            Layout.rightMargin: 16
            name: "chevron_right"
            size: 20
            color: AppColors.textSecondary
        }
    }
}
