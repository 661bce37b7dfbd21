import QtQuick
import QtQuick.Controls
import Korvalune

// The claim button of a completed challenge or a reached tier, in the colour of its card; it waits
// (disabled) while its claim is handled.
Button {
    id: button
    property color fill
    text: S.claimReward
    contentItem: Text {
        text: button.text
        font.family: AppTextStyles.labelMedium.family
        font.pixelSize: 13
        font.bold: true
        color: "white"
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: Rectangle {
        implicitHeight: 34
        radius: 8
        color: button.fill
        opacity: button.enabled ? (button.down ? 0.8 : 1) : 0.5
    }
}
