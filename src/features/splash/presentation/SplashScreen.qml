import QtQuick
import Qt5Compat.GraphicalEffects
import Korvalune

// The first screen of every run: the wordmark grows in, the progress line sweeps, then the controller
// says where to go. At 03:33 a flickering late-night message shows and the splash stays longer.
Rectangle {
    id: screen
    objectName: "splashScreen"
    color: AppColors.background


    readonly property alias controller: controller

    property real fade: 0
    property real wordScale: 0.8
    property real letterSpacing: 0
    property real line: 0
    property real shimmer: -1
    property real ghost: 0.2

    SplashController {
        id: controller
        onNavigate: (route) => AppRouter.go(route)
        onLineStartedChanged: if (lineStarted) { lineAnimation.start(); shimmerAnimation.start() }
    }

    ParallelAnimation {
        running: true
        NumberAnimation { target: screen; property: "fade"; from: 0; to: 1; duration: 500; easing.type: Easing.InQuad }
        NumberAnimation { target: screen; property: "wordScale"; from: 0.8; to: 1; duration: 600; easing.type: Easing.OutElastic }
        NumberAnimation { target: screen; property: "letterSpacing"; from: 0; to: 6; duration: 800; easing.type: Easing.OutCubic }
    }
    NumberAnimation {
        id: lineAnimation
        target: screen; property: "line"; from: 0; to: 1; duration: 800; easing.type: Easing.OutCubic
    }
    NumberAnimation {
        id: shimmerAnimation
        target: screen; property: "shimmer"; from: -1; to: 2; duration: 1200; loops: Animation.Infinite
    }
    SequentialAnimation {
        running: controller.lateNight
        loops: Animation.Infinite
        NumberAnimation { target: screen; property: "ghost"; from: 0.2; to: 1; duration: 200; easing.type: Easing.InOutQuad }
        NumberAnimation { target: screen; property: "ghost"; from: 1; to: 0.2; duration: 200; easing.type: Easing.InOutQuad }
    }

    function clamp01(v) { return Math.max(0, Math.min(1, v)) }

    Column {
        anchors.centerIn: parent
        spacing: 0

        Item {
            id: wordmarkBox
            objectName: "splashWordmark"
            anchors.horizontalCenter: parent.horizontalCenter
            width: wordmark.implicitWidth
            height: wordmark.implicitHeight
            opacity: screen.fade
            scale: screen.wordScale
            Text {
                id: wordmark
                text: "Korvalune"
                font.family: "Nunito"
                font.weight: Font.ExtraBold
                font.pixelSize: 42
                font.letterSpacing: screen.letterSpacing
                visible: false
            }
            LinearGradient {
                anchors.fill: wordmark
                source: wordmark
                start: Qt.point(0, 0)
                end: Qt.point(width, 0)
                gradient: Gradient {
                    GradientStop { position: 0; color: "#4A9EFF" }
                    GradientStop { position: 1; color: "#8B5CF6" }
                }
            }
        }

        Item { width: 1; height: 32 }

        Item {
            objectName: "splashLineBox"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 200
            height: 3
            clip: true
            Rectangle {
                objectName: "splashLine"
                anchors.centerIn: parent
                width: 200 * screen.line
                height: 3
                radius: 1.5
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: screen.clamp01(screen.shimmer - 0.3); color: "#4A9EFF" }
                    GradientStop { position: screen.clamp01(screen.shimmer); color: "#8B5CF6" }
                    GradientStop { position: screen.clamp01(screen.shimmer + 0.3); color: "#4A9EFF" }
                }
            }
        }

        Item {
            width: 1
            height: 40
            visible: lateMessage.visible
        }
        Text {
            id: lateMessage
            objectName: "splashLateMessage"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: controller.lateNight && controller.messageVisible
            text: "Tu devrais dormir..."
            font.family: "Nunito"
            font.weight: Font.DemiBold
            font.pixelSize: 18
            font.letterSpacing: 2
            color: "#8B5CF6"
            opacity: screen.ghost
        }
    }
}
