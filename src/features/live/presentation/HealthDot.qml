import QtQuick
import Qt5Compat.GraphicalEffects
import Korvalune

// The health of one channel's stream: a spinning ring while it is checked, a green disc with a glow
// online, orange slow, red offline, a faint disc when nothing is known.
Item {
    id: dot
    // "unknown", "checking", "online", "slow" or "offline".
    property string status: "unknown"

    implicitWidth: status === "checking" ? 10 : 8
    implicitHeight: implicitWidth

    RectangularGlow {
        anchors.fill: disc
        visible: dot.status === "online"
        glowRadius: 4
        spread: 0.25
        cornerRadius: 4 + glowRadius
        color: Qt.rgba(0x4C / 255, 0xAF / 255, 0x50 / 255, 0.4)
    }
    Rectangle {
        id: disc
        objectName: "healthDisc"
        visible: dot.status !== "checking"
        anchors.centerIn: parent
        width: 8
        height: 8
        radius: 4
        color: dot.status === "online" ? "#4CAF50"
             : dot.status === "slow" ? "#FF9800"
             : dot.status === "offline" ? "#FF5C5C"
             : Qt.rgba(AppColors.textSecondary.r, AppColors.textSecondary.g, AppColors.textSecondary.b, 0.4)
    }
    Canvas {
        id: ring
        objectName: "healthSpinner"
        visible: dot.status === "checking"
        anchors.centerIn: parent
        width: 10
        height: 10
        property color stroke: AppColors.textSecondary
        onStrokeChanged: requestPaint()
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            ctx.lineWidth = 1.5
            ctx.strokeStyle = stroke
            ctx.beginPath()
            ctx.arc(5, 5, 4, 0, Math.PI * 1.5)
            ctx.stroke()
        }
        RotationAnimation on rotation {
            running: ring.visible
            from: 0
            to: 360
            duration: 900
            loops: Animation.Infinite
        }
    }
}
