import QtQuick
import Korvalune

// A friend's presence: a small filled circle ringed in the surface colour so it stands out on the avatar.
// `dotColor` "" is the secondary text colour (offline).
Rectangle {
    property string dotColor: ""
    property real size: 10
    width: size
    height: size
    radius: size / 2
    color: dotColor !== "" ? dotColor : AppColors.textSecondary
    border.width: 1.5
    border.color: AppColors.surface
}
