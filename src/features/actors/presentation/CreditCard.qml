import QtQuick
import Korvalune

// One credit of a person: poster, movie or series badge, year badge, title and character. Display only.
Item {
    id: card
    // The roles of the credits list's row.
    required property string title
    required property string character
    required property string poster
    required property bool isMovie
    required property string year
    property color accent
    property color violet

    Rectangle {
        id: poster
        width: parent.width
        anchors.top: parent.top
        anchors.bottom: texts.top
        anchors.bottomMargin: 6
        radius: 10
        color: AppColors.surfaceVariant
        clip: true
        MaterialIcon {
            anchors.centerIn: parent
            visible: card.poster === ""
            name: "image"
            size: 32
            color: AppColors.textSecondary
        }
        CachedImage {
            anchors.fill: parent
            visible: card.poster !== ""
            address: card.poster
            radius: 10
        }
        Rectangle {
            x: 6
            y: 6
            width: badge.implicitWidth + 10
            height: badge.implicitHeight + 4
            radius: 4
            color: AppColors.withAlpha(card.isMovie ? card.accent : card.violet, 0.9)
            Text {
                id: badge
                anchors.centerIn: parent
                text: (card.isMovie ? S.movie : S.serie).toUpperCase()
                color: "white"
                font.pixelSize: 9
                font.bold: true
                font.letterSpacing: 0.5
            }
        }
        Rectangle {
            objectName: "creditYear"
            visible: card.year !== ""
            anchors.right: parent.right
            anchors.rightMargin: 6
            y: 6
            width: year.implicitWidth + 10
            height: year.implicitHeight + 4
            radius: 4
            color: Qt.rgba(0, 0, 0, 0.7)
            Text {
                id: year
                anchors.centerIn: parent
                text: card.year
                color: "white"
                font.pixelSize: 10
            }
        }
    }
    Column {
        id: texts
        width: parent.width
        anchors.bottom: parent.bottom
        spacing: 2
        Text {
            horizontalAlignment: Text.AlignLeft
            width: parent.width
            text: card.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            color: AppColors.textPrimary
            font.family: AppTextStyles.bodySmall.family
            font.pixelSize: 12
            font.bold: true
        }
        Text {
            horizontalAlignment: Text.AlignLeft
            width: parent.width
            visible: text !== ""
            text: card.character
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: AppColors.textSecondary
            font.pixelSize: 11
        }
    }
}
