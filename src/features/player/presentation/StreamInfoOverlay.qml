import QtQuick
import Korvalune

// The playing stream's bit rate, resolution class and frame rate, as the screen's controller reads them
// every 2 s. Nothing is drawn while there is neither a bit rate nor a picture size.
Rectangle {
    id: chip
    objectName: "streamInfoChip"

    property var screen: null
    readonly property int signalLevel: screen ? screen.signalLevel : 0
    readonly property color signalColor: signalLevel >= 3 ? "#00E676" : signalLevel === 2 ? "#FF9800" : "#F44336"
    readonly property string signalIcon: ["signal_cellular_off", "signal_cellular_0_bar", "signal_cellular_1_bar",
                                          "signal_cellular_3_bar", "signal_cellular_4_bar"][signalLevel]

    visible: screen !== null && screen.infoShown
    width: row.implicitWidth + 16
    height: row.implicitHeight + 8
    radius: 8
    color: Qt.rgba(0, 0, 0, 0.6)

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 6
        MaterialIcon {
            objectName: "streamSignalIcon"
            anchors.verticalCenter: parent.verticalCenter
            name: chip.signalIcon
            size: 14
            color: chip.signalColor
        }
        Text {
            objectName: "streamBitrate"
            anchors.verticalCenter: parent.verticalCenter
            text: chip.screen ? chip.screen.bitrateLabel : ""
            color: "white"
            font.pixelSize: 12
        }
        Rectangle {
            objectName: "streamResolution"
            visible: chip.screen !== null && chip.screen.hasResolution
            anchors.verticalCenter: parent.verticalCenter
            width: resolution.implicitWidth + 8
            height: resolution.implicitHeight + 2
            radius: 3
            color: Qt.rgba(1, 1, 1, 0.15)
            Text {
                id: resolution
                anchors.centerIn: parent
                text: chip.screen ? chip.screen.resolutionLabel : ""
                color: "white"
                font.pixelSize: 11
            }
        }
        Text {
            visible: text.length > 0
            anchors.verticalCenter: parent.verticalCenter
            text: chip.screen ? chip.screen.fpsLabel : ""
            color: Qt.rgba(1, 1, 1, 0.7)
            font.pixelSize: 11
        }
    }
}
