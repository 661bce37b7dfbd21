import QtQuick
import QtQuick.Templates as T
import Korvalune

// A cast member of a title: round picture (or a person icon), name and character; opens the person's page.
T.AbstractButton {
    id: chip
    // The roles of a cast strip's row.
    required property var personId
    required property string name
    required property string character
    required property string picture
    signal open(var id, string name)

    implicitWidth: 84
    implicitHeight: 120
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    Accessible.name: chip.name
    onClicked: chip.open(chip.personId, chip.name)

    contentItem: Column {
        spacing: 4
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 64
            height: 64
            radius: 32
            color: AppColors.surfaceVariant
            border.width: chip.hovered ? 2 : 0
            border.color: AppColors.primary
            MaterialIcon {
                anchors.centerIn: parent
                visible: chip.picture === ""
                name: "person"
                size: 32
                color: AppColors.textSecondary
            }
            CachedImage {
                objectName: "actorPicture"
                anchors.fill: parent
                visible: chip.picture !== ""
                address: chip.picture
                // Decoded at the size shown, as the posters are: a row of full-size portraits would push
                // the other pages' pictures out of the memory cache.
                boxWidth: 64
                boxHeight: 64
                radius: 32
            }
        }
        Text {
            width: chip.width
            horizontalAlignment: Text.AlignHCenter
            text: chip.name
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: AppColors.textPrimary
            font.family: AppTextStyles.bodyMedium.family
            font.pixelSize: 12
        }
        Text {
            width: chip.width
            visible: chip.character !== ""
            horizontalAlignment: Text.AlignHCenter
            text: chip.character
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: AppColors.textSecondary
            font.family: AppTextStyles.bodyMedium.family
            font.pixelSize: 11
        }
    }
}
