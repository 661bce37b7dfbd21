import QtQuick
import QtQuick.Layouts
import Korvalune

// One codec: a mark for its support, its name, "HW" when decoded in hardware and its detail.
Rectangle {
    id: chip
    property var codec: ({})
    readonly property color tone: !codec.supported ? "#FF5C5C" : codec.hardware ? "#4A9EFF" : "#4CAF50"
    implicitWidth: content.implicitWidth + 20
    implicitHeight: content.implicitHeight + 12
    radius: 8
    color: Qt.rgba(tone.r, tone.g, tone.b, codec.hardware && codec.supported ? 0.15 : 0.10)
    border.width: 1
    border.color: Qt.rgba(tone.r, tone.g, tone.b, codec.hardware && codec.supported ? 0.30 : 0.20)
    RowLayout {
        id: content
        anchors.centerIn: parent
        spacing: 6
        MaterialIcon {
            name: chip.codec.supported ? "check_circle" : "cancel"
            size: 16
            color: chip.codec.supported ? "#4CAF50" : "#FF5C5C"
        }
        Column {
            Text {
                text: chip.codec.name || ""
                color: AppColors.textPrimary
                font.family: AppTextStyles.bodyMedium.family
                font.pixelSize: 12
                font.weight: Font.Medium
            }
            Text {
                visible: chip.codec.hardware === true
                text: "HW"
                color: "#4A9EFF"
                font.pixelSize: 9
                font.weight: Font.Bold
            }
            Text {
                visible: (chip.codec.detail || "") !== ""
                text: chip.codec.detail || ""
                color: AppColors.textSecondary
                font.pixelSize: 10
            }
        }
    }
}
