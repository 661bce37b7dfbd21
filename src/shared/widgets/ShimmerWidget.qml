import QtQuick
import Qt5Compat.GraphicalEffects
import Korvalune

// Makes the shape of its content shimmer: a highlight band sweeps left to right every 1200 ms.
// Only the gradient moves; the content is not rebuilt. It moves only while shown and running.
Item {
    id: root

    default property alias content: shape.data
    // False holds the band off the shape: a block that stands for nothing being read stays still.
    property bool running: true
    property real value: -1
    readonly property color baseColor: AppColors.surfaceVariant
    readonly property color highlightColor: AppColors.shimmerHighlight

    implicitWidth: shape.childrenRect.width
    implicitHeight: shape.childrenRect.height

    function clamp01(v) { return Math.max(0, Math.min(1, v)) }

    NumberAnimation {
        target: root
        property: "value"
        from: -1.0
        to: 2.0
        duration: 1200
        loops: Animation.Infinite
        running: root.visible && root.running
    }
    onRunningChanged: if (!running) value = -1

    Item {
        id: shape
        anchors.fill: parent
        visible: false
    }
    LinearGradient {
        anchors.fill: parent
        source: shape
        start: Qt.point(0, 0)
        end: Qt.point(width, 0)
        gradient: Gradient {
            GradientStop { position: root.clamp01(root.value - 0.3); color: root.baseColor }
            GradientStop { position: root.clamp01(root.value); color: root.highlightColor }
            GradientStop { position: root.clamp01(root.value + 0.3); color: root.baseColor }
        }
    }
}
