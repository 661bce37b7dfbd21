import QtQuick
import QtQuick.Templates as T
import Korvalune

// One of a pair of chart choices; the chosen one filled.
T.AbstractButton {
    id: chip
    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset, implicitContentHeight + topPadding + bottomPadding)
    property bool chosen: false
    focusPolicy: Qt.StrongFocus
    padding: 6
    horizontalPadding: 14
    background: Rectangle {
        radius: height / 2
        color: chip.chosen ? AppColors.primary : AppColors.withAlpha(AppColors.surfaceVariant, chip.down ? 1 : 0.6)
    }
    contentItem: Text {
        text: chip.text
        font.weight: Font.DemiBold
        font.pixelSize: 13
        color: chip.chosen ? "white" : AppColors.textSecondary
    }
}
