import QtQuick
import Korvalune

// The Metascore in a small square coloured by the score, then the word "Metacritic".
Rectangle {
    id: chip

    property int score: 0
    property color scoreColor: "red"
    property bool compact: false

    implicitWidth: row.implicitWidth + 20
    implicitHeight: 36
    radius: 8
    color: AppColors.surfaceVariant

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 8
        Rectangle {
            objectName: "metascoreSquare"
            width: 26
            height: 26
            radius: 3
            color: chip.scoreColor
            Text {
                anchors.centerIn: parent
                text: chip.score
                color: "white"
                font.family: AppTextStyles.bodySmall.family
                font.pixelSize: 13
                font.bold: true
            }
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: "Metacritic"
            color: AppColors.textPrimary
            font.family: AppTextStyles.bodySmall.family
            font.pixelSize: 12
        }
    }
}
