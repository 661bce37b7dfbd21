import QtQuick
import Korvalune

// The page of a location that no route matches.
Rectangle {
    property string description
    color: AppColors.background
    Text {
        objectName: "notFoundText"
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, implicitWidth)
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        text: "Page introuvable : " + parent.description
        textFormat: Text.PlainText
        color: "white"
    }
}
