import QtQuick
import QtQuick.Layouts
import Korvalune

// A tinted box with an info icon and a note.
Rectangle {
    id: root

    property string text

    implicitHeight: row.implicitHeight + 24
    radius: 10
    color: AppColors.withAlpha(AppColors.accent, 0.1)
    border.width: 1
    border.color: AppColors.withAlpha(AppColors.accent, 0.3)

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 12
        spacing: 10
        MaterialIcon {
            name: "info_outline"
            size: 20
            Layout.preferredWidth: 20
            Layout.preferredHeight: 20
            color: AppColors.accent
            Layout.alignment: Qt.AlignTop
        }
        Text {
            horizontalAlignment: Text.AlignLeft
            Layout.fillWidth: true
            text: root.text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: AppColors.textSecondary
            font.pixelSize: AppTextStyles.bodySmall.font.pixelSize
        }
    }
}
