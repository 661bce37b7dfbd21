import QtQuick
import Korvalune

// A cover filling its box, or a plain tile of the placeholder colour without one.
Item {
    id: poster

    property string address
    property real radius: 10

    Rectangle {
        anchors.fill: parent
        radius: poster.radius
        color: AppColors.surfaceVariant
        visible: poster.address === ""
        MaterialIcon {
            anchors.centerIn: parent
            name: "movie"
            size: 28
            color: AppColors.textSecondary
            opacity: 0.6
        }
    }
    CachedImage {
        anchors.fill: parent
        visible: poster.address !== ""
        address: poster.address
        boxWidth: Infinity
        boxHeight: Infinity
        fillMode: Image.PreserveAspectCrop
        radius: poster.radius
    }
}
