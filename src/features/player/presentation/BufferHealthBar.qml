import QtQuick
import Korvalune

// A thin strip along the top: green while the stream flows, orange after 2 s of buffering, red after
// 5 s, with a label below it at the right for the last two.
Item {
    id: root
    objectName: "bufferHealthBar"

    property int level: 0
    property bool controlsVisible: true
    readonly property color levelColor: level === 2 ? "#F44336" : level === 1 ? "#FF9800" : "#4CAF50"
    readonly property string label: level === 2 ? S.slowConnection : level === 1 ? S.bufferingLabel : ""

    implicitHeight: 3
    opacity: controlsVisible ? 1 : 0
    Behavior on opacity { NumberAnimation { duration: 200 } }

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: bar.verticalCenter
        height: 9
        color: root.levelColor
        opacity: 0.25
        Behavior on color { ColorAnimation { duration: 400 } }
    }
    Rectangle {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: 3
        color: root.levelColor
        Behavior on color { ColorAnimation { duration: 400 } }
    }
    Rectangle {
        objectName: "bufferHealthLabel"
        visible: root.level > 0
        anchors.right: parent.right
        anchors.top: bar.bottom
        anchors.topMargin: 6
        anchors.rightMargin: 8
        width: text.implicitWidth + 16
        height: text.implicitHeight + 8
        radius: 6
        color: Qt.rgba(0, 0, 0, 0.75)
        Text {
            id: text
            anchors.centerIn: parent
            text: root.label
            color: root.levelColor
            font.pixelSize: 12
            font.weight: Font.DemiBold
        }
    }
}
