import QtQuick
import QtQuick.Layouts
import Korvalune

// A label of a width shared by the rows of its card, its value, and an optional badge after the value.
RowLayout {
    id: row
    // At least 140, as wide as the card's widest label (DeviceScreen works it out for each card).
    property real labelWidth: 140
    property string label
    property string value
    property string badge
    property color badgeColor: "#4A9EFF"
    property color valueColor: AppColors.textPrimary
    spacing: 8

    Text {
        objectName: "infoRowLabel"
        Layout.preferredWidth: row.labelWidth
        // Alignments set rather than left to the (French) texts, so right-to-left languages mirror the row whole.
        horizontalAlignment: Text.AlignLeft
        text: row.label
        color: AppColors.textSecondary
        font.family: AppTextStyles.bodyMedium.family
        font.pixelSize: 13
        elide: Text.ElideRight
    }
    // Without a badge the value takes the rest of the row and wraps; with one (short figures) it keeps
    // its own width so the badge follows it.
    Text {
        Layout.fillWidth: row.badge === ""
        horizontalAlignment: Text.AlignLeft
        wrapMode: Text.Wrap
        maximumLineCount: 2
        text: row.value
        textFormat: Text.PlainText
        color: row.valueColor
        font.family: AppTextStyles.bodyMedium.family
        font.pixelSize: 13
        font.weight: Font.Medium
        elide: Text.ElideRight
    }
    Rectangle {
        id: badgeBox
        visible: row.badge !== ""
        implicitWidth: badgeText.implicitWidth + 12
        implicitHeight: badgeText.implicitHeight + 4
        radius: 6
        color: Qt.rgba(row.badgeColor.r, row.badgeColor.g, row.badgeColor.b, 0.15)
        border.width: 1
        border.color: Qt.rgba(row.badgeColor.r, row.badgeColor.g, row.badgeColor.b, 0.3)
        Text {
            id: badgeText
            anchors.centerIn: parent
            text: row.badge
            color: row.badgeColor
            font.pixelSize: 10
            font.weight: Font.Bold
        }
    }
    Item { visible: row.badge !== ""; Layout.fillWidth: true }
}
