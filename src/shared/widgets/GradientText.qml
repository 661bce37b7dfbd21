import QtQuick
import Qt5Compat.GraphicalEffects

// Plain text painted with a left-to-right gradient of its colours (the brand's by default). Where shader
// effects do not paint, the text keeps its first colour.
Item {
    id: root
    property alias text: label.text
    property alias font: label.font
    property alias horizontalAlignment: label.horizontalAlignment
    property alias wrapMode: label.wrapMode
    property alias maximumLineCount: label.maximumLineCount
    property alias elide: label.elide
    property var colors: ["#4A9EFF", "#8B5CF6"]
    function stop(i) { return colors && colors.length > 0 ? colors[Math.min(i, colors.length - 1)] : "white" }

    implicitWidth: label.implicitWidth
    implicitHeight: label.implicitHeight

    Text {
        id: label
        horizontalAlignment: Text.AlignLeft
        width: root.width > 0 ? root.width : implicitWidth
        color: root.stop(0)
        textFormat: Text.PlainText
    }
    LinearGradient {
        anchors.fill: label
        source: label
        start: Qt.point(0, 0)
        end: Qt.point(label.width, 0)
        gradient: Gradient {
            GradientStop { position: 0; color: root.stop(0) }
            GradientStop { position: 1; color: root.stop(root.colors ? root.colors.length - 1 : 0) }
        }
    }
}
