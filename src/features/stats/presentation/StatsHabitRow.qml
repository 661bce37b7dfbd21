import QtQuick
import QtQuick.Layouts
import Korvalune

// One viewing habit on a line: icon, label and value in its tone.
RowLayout {
    property string icon
    property string label
    property string value
    property color tone
    Layout.fillWidth: true
    MaterialIcon { name: parent.icon; size: 18; color: parent.tone }
    Text { Layout.fillWidth: true; text: parent.label; color: AppColors.textSecondary; elide: Text.ElideRight }
    Text { text: parent.value; font.weight: Font.DemiBold; color: parent.tone }
}
