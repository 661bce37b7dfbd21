import QtQuick
import Korvalune

// The time and date. Given a width (`fill`), the texts take it, so they follow the reading direction and a narrow
// rail wraps the date instead of cutting it at both ends; otherwise they keep their own width.
Column {
    id: clockView
    property bool centred: false
    property bool fill: false
    readonly property real textWidth: Math.max(0, width - leftPadding - rightPadding)
    leftPadding: 12
    rightPadding: 12
    spacing: 2
    LiveClock { id: liveClock }
    Text {
        objectName: "clockTime"
        width: clockView.fill ? clockView.textWidth : implicitWidth
        horizontalAlignment: clockView.centred ? Text.AlignHCenter : Text.AlignLeft
        text: liveClock.timeText
        font: AppTextStyles.bodySmall.font
        color: AppColors.textSecondary
    }
    Text {
        objectName: "clockDate"
        width: clockView.fill ? clockView.textWidth : implicitWidth
        horizontalAlignment: clockView.centred ? Text.AlignHCenter : Text.AlignLeft
        wrapMode: Text.WordWrap
        text: liveClock.dateText
        font.family: AppTextStyles.bodySmall.family
        font.pixelSize: 11
        color: AppColors.textSecondary
        opacity: 0.7
    }
}
