import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Korvalune

// A settings switch row: icon, title, subtitle and the switch. `toggled` gives the position the user chose.
// Its texts set their alignment, so a title that begins in Latin letters ("DNS") still lies beside the icon in
// right-to-left languages.
ItemDelegate {
    id: row
    property string iconName
    property string title
    property string subtitle
    property bool isOn: false
    property color iconColor: AppColors.textSecondary
    property color accent: AppColors.primary
    // A further line under the subtitle (why the switch is off limits).
    property string note
    property alias switchControl: control
    signal toggledTo(bool on)

    Layout.fillWidth: true
    focusPolicy: Qt.NoFocus
    hoverEnabled: false
    implicitHeight: Math.max(60, content.implicitHeight + 16)
    leftPadding: 16
    rightPadding: 8
    background: null
    opacity: enabled ? 1 : 0.55
    onClicked: if (control.enabled) { control.toggle(); control.toggled() }
    contentItem: RowLayout {
        id: content
        spacing: 18
        MaterialIcon { name: row.iconName; size: 22; color: row.iconColor }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                text: row.title
                color: AppColors.textPrimary
                font.family: AppTextStyles.bodyMedium.family
                font.pixelSize: 14
                elide: Text.ElideRight
            }
            Text {
                objectName: "switchSubtitle"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                visible: text !== ""
                text: row.subtitle
                color: AppColors.textSecondary
                font.family: AppTextStyles.bodySmall.family
                font.pixelSize: 12
                wrapMode: Text.Wrap
            }
            Text {
                objectName: "switchNote"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                visible: text !== ""
                text: row.note
                color: AppColors.textSecondary
                font.family: AppTextStyles.bodySmall.family
                font.pixelSize: 12
                font.italic: true
                wrapMode: Text.Wrap
            }
        }
        Switch {
            id: control
            focusPolicy: Qt.StrongFocus
            checked: row.isOn
            Material.accent: row.accent
            onToggled: {
                const wanted = checked
                checked = Qt.binding(() => row.isOn)
                row.toggledTo(wanted)
            }
        }
    }
}
