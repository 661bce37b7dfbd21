import QtQuick
import QtQuick.Templates as T
import Korvalune

// The playback rate: a tap (or a select key) goes to the next speed, a long press back to 1.0x.
T.AbstractButton {
    id: root
    objectName: "playerSpeedButton"

    property var screen: null
    readonly property real rate: screen ? screen.rate : 1.0
    readonly property bool plain: rate === 1.0 && !activeFocus
    readonly property bool drawsOwnFocus: true

    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    implicitWidth: label.implicitWidth + 20
    implicitHeight: 30
    text: rate.toFixed(1) + "x"

    onClicked: if (screen) screen.cycleSpeed()
    onPressAndHold: if (screen) screen.resetSpeed()

    background: Rectangle {
        radius: 8
        color: root.plain ? (root.hovered ? Qt.rgba(1, 1, 1, 0.14) : "transparent") : Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.3)
        border.width: root.plain ? 0 : (root.activeFocus ? 2 : 1)
        border.color: AppColors.primary
    }
    contentItem: Text {
        id: label
        text: root.text
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        color: root.plain ? Qt.rgba(1, 1, 1, 0.7) : AppColors.primary
        font.pixelSize: 14
        font.weight: Font.DemiBold
    }
}
