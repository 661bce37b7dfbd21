import QtQuick
import Korvalune

// The rating of a poster, one decimal, on amber.
Rectangle {
    property string text
    visible: text !== ""
    width: label.implicitWidth + 10
    height: 20
    radius: 6
    color: "#FFA000"
    Text {
        id: label
        anchors.centerIn: parent
        text: parent.text
        textFormat: Text.PlainText
        font.family: AppTextStyles.bodySmall.family
        font.pixelSize: 11
        font.weight: Font.Bold
        color: "#1A1A1A"
    }
}
