import QtQuick
import QtQuick.Layouts
import Korvalune

// A personal record on one line: icon, label and figure in its tone (focusable like the figure cards).
FocusableCard {
    id: tile
    property string icon
    property string label
    property string value
    property color tone
    Layout.fillWidth: true
    implicitWidth: 200
    implicitHeight: 56
    enlargeOnFocus: false
    Rectangle {
        anchors.fill: parent
        radius: tile.radius
        color: AppColors.surface
        RowLayout {
            anchors.fill: parent
            anchors.margins: 12
            spacing: 12
            Rectangle {
                width: 32; height: 32; radius: 8
                color: AppColors.withAlpha(tile.tone, 0.15)
                MaterialIcon { anchors.centerIn: parent; name: tile.icon; size: 18; color: tile.tone }
            }
            Text { Layout.fillWidth: true; text: tile.label; color: AppColors.textPrimary; elide: Text.ElideRight }
            Text { text: tile.value; font.bold: true; color: tile.tone }
        }
    }
}
