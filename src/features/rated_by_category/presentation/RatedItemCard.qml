import QtQuick
import QtQuick.Layouts
import Korvalune

// A rated poster, 120 px wide: the cover (or a movie or TV block without one), the rating badge at the top
// right, the type at the bottom left, and the title under it. Activating it opens the title's page.
FocusableCard {
    id: card

    // id, name, type ("vod" or "series"), rating, coverUrl, location
    property var item
    property color ratingColor
    property string ratingIcon
    readonly property bool isMovie: item && item.type === "vod"
    readonly property bool doubled: item && (item.rating === 2 || item.rating === -2)

    width: 120
    radius: 10
    enlargeOnFocus: true
    Accessible.name: item ? item.name : ""
    onActivated: if (item) AppRouter.push(item.location)

    ColumnLayout {
        anchors.fill: parent
        spacing: 6

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            Rectangle {
                objectName: "posterPlaceholder"
                visible: !card.item || !card.item.coverUrl
                anchors.fill: parent
                radius: 10
                color: AppColors.surfaceVariant
                MaterialIcon {
                    objectName: "placeholderIcon"
                    anchors.centerIn: parent
                    name: card.isMovie ? "movie" : "tv"
                    size: 36
                    color: AppColors.textSecondary
                }
            }
            CachedImage {
                objectName: "poster"
                visible: !!card.item && !!card.item.coverUrl
                anchors.fill: parent
                address: card.item && card.item.coverUrl ? card.item.coverUrl : ""
                boxWidth: 120
                boxHeight: parent.height
                fillMode: Image.PreserveAspectCrop
                radius: 10
            }

            Rectangle {
                objectName: "ratingBadge"
                anchors.top: parent.top
                anchors.right: parent.right
                anchors.margins: 6
                width: badgeIcons.implicitWidth + 8
                height: 22
                radius: 11
                color: card.ratingColor
                Row {
                    id: badgeIcons
                    anchors.centerIn: parent
                    spacing: -2
                    MaterialIcon { objectName: "ratingIcon"; name: card.ratingIcon; size: 14; color: "white" }
                    MaterialIcon {
                        objectName: "ratingIconSecond"
                        visible: card.doubled
                        anchors.verticalCenter: parent.verticalCenter
                        name: card.ratingIcon
                        size: 11
                        color: "white"
                    }
                }
            }

            Rectangle {
                anchors.left: parent.left
                anchors.bottom: parent.bottom
                anchors.margins: 6
                width: typeLabel.implicitWidth + 10
                height: 18
                radius: 4
                color: Qt.rgba(0.07, 0.07, 0.07, 0.85)
                Text {
                    id: typeLabel
                    objectName: "typeLabel"
                    anchors.centerIn: parent
                    text: card.isMovie ? S.movie : S.serie
                    textFormat: Text.PlainText
                    font.family: AppTextStyles.bodySmall.family
                    font.pixelSize: 10
                    font.weight: Font.DemiBold
                    color: "white"
                }
            }
        }

        Text {
            id: title
            objectName: "cardTitle"
            horizontalAlignment: Text.AlignLeft
            Layout.fillWidth: true
            // Two lines kept for every title, so the posters of a strip share one height.
            Layout.preferredHeight: Math.ceil(titleMetrics.height * 2)
            text: card.item ? card.item.name : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font.family: AppTextStyles.bodySmall.family
            font.pixelSize: 12
            color: AppColors.textPrimary
            verticalAlignment: Text.AlignTop
            FontMetrics { id: titleMetrics; font: title.font }
        }
    }
}
