import QtQuick
import QtQuick.Layouts
import Korvalune

// One figure in a card. The figure cards take the focus even without an action, so the keyboard and a
// remote walk through every figure and scroll the tab with it.
FocusableCard {
    id: mini
    property string icon
    property string label
    property string value
    property color tone
    Layout.fillWidth: true
    Layout.preferredWidth: 1
    implicitWidth: 120
    implicitHeight: 88
    enlargeOnFocus: false
    Rectangle {
        anchors.fill: parent
        radius: mini.radius
        color: AppColors.surface
        ColumnLayout {
            anchors.fill: parent
            anchors.margins: 12
            spacing: 2
            MaterialIcon { name: mini.icon; size: 20; color: mini.tone }
            // Alignments set rather than left to the texts: a figure in Latin digits keeps to the side of its label in
            // right-to-left languages.
            Text { text: mini.value; font.pixelSize: 18; font.bold: true; color: mini.tone; elide: Text.ElideRight; Layout.fillWidth: true; horizontalAlignment: Text.AlignLeft }
            Text { text: mini.label; font.pixelSize: 12; color: AppColors.textSecondary; elide: Text.ElideRight; Layout.fillWidth: true; horizontalAlignment: Text.AlignLeft }
        }
    }
}
