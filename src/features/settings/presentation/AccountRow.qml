import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvalune

// A row of the signed-in card: icon (or a small spinner while busy), title, subtitle and chevron.
// Enter, Space or a click activates it.
FocusScope {
    id: root
    property string icon
    property string title
    property string subtitle
    property bool chevron: false
    property bool busy: false
    property color tint: AppColors.textPrimary
    signal activated()

    activeFocusOnTab: true
    implicitHeight: Math.max(56, row.implicitHeight + 24)
    opacity: enabled ? 1 : 0.6
    Keys.onReturnPressed: if (enabled) activated()
    Keys.onEnterPressed: if (enabled) activated()
    Keys.onSpacePressed: if (enabled) activated()

    Rectangle {
        anchors.fill: parent
        anchors.margins: 2
        radius: 14
        color: area.containsMouse ? AppColors.surfaceVariant : "transparent"
        border.width: root.activeFocus ? 2 : 0
        border.color: AppColors.focusRing
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        enabled: root.enabled
        onClicked: { root.forceActiveFocus(); root.activated() }
    }
    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        spacing: 16
        Item {
            implicitWidth: 24
            implicitHeight: 24
            MaterialIcon { anchors.centerIn: parent; visible: !root.busy; name: root.icon; color: root.tint }
            BusyIndicator { anchors.fill: parent; visible: root.busy; running: root.busy }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                horizontalAlignment: Text.AlignLeft
                Layout.fillWidth: true
                text: root.title
                color: root.tint
                font.family: AppTextStyles.titleMedium.family
                font.pixelSize: 16
                elide: Text.ElideRight
            }
            Text {
                horizontalAlignment: Text.AlignLeft
                visible: root.subtitle !== ""
                Layout.fillWidth: true
                text: root.subtitle
                color: AppColors.textSecondary
                font.family: AppTextStyles.bodyMedium.family
                font.pixelSize: 13
                wrapMode: Text.Wrap
            }
        }
        MaterialIcon { visible: root.chevron; name: "chevron_right"; color: AppColors.textSecondary }
    }
}
