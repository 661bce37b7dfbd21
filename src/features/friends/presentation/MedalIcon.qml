import QtQuick
import Korvalune

// The first three places as medals; any other rank as "#" and the number.
Text {
    property int rank: 0
    readonly property bool medal: rank >= 1 && rank <= 3
    text: rank === 1 ? "🥇" : rank === 2 ? "🥈" : rank === 3 ? "🥉" : "#" + rank
    color: rank === 1 ? "#FFD700" : rank === 2 ? "#C0C0C0" : rank === 3 ? "#CD7F32" : AppColors.textSecondary
    font.pixelSize: 20
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
}
