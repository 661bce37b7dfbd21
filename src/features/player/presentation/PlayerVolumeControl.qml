import QtQuick
import QtQuick.Controls
import Korvalune

// Mute button and volume slider. The icon shows muted only at exactly 0.
Row {
    id: root
    objectName: "playerVolumeControl"

    property var screen: null
    readonly property real volume: screen ? screen.volume : 100

    spacing: 4

    TvFocusIconButton {
        objectName: "volumeButton"
        anchors.verticalCenter: parent.verticalCenter
        iconName: root.volume === 0 ? "volume_off" : "volume_up"
        iconColor: "white"
        onClicked: if (root.screen) root.screen.toggleMute()
    }
    Slider {
        id: slider
        objectName: "volumeSlider"
        anchors.verticalCenter: parent.verticalCenter
        width: 80
        from: 0
        to: 100
        focusPolicy: Qt.StrongFocus
        value: Math.max(0, Math.min(100, root.volume))
        onMoved: if (root.screen) root.screen.setVolume(value)
        background: Rectangle {
            x: slider.leftPadding
            y: slider.topPadding + slider.availableHeight / 2 - 1.5
            width: slider.availableWidth
            height: 3
            radius: 1.5
            color: Qt.rgba(1, 1, 1, 0.24)
            Rectangle { width: slider.visualPosition * parent.width; height: parent.height; radius: 1.5; color: "white" }
        }
        handle: Rectangle {
            x: slider.leftPadding + slider.visualPosition * (slider.availableWidth - width)
            y: slider.topPadding + slider.availableHeight / 2 - height / 2
            implicitWidth: 10; implicitHeight: 10; radius: 5
            color: "white"
            border.width: slider.visualFocus ? 2 : 0
            border.color: AppColors.primary
        }
    }
}
