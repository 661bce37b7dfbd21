import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Korvalune

// The view of an empty list: icon, message and, when both are given, an action button.
Item {
    id: root
    property string message
    property string icon: "inbox"
    property string actionLabel
    property var action: null
    readonly property bool hasAction: !!action && actionLabel !== ""

    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight

    Column {
        id: column
        anchors.centerIn: parent
        spacing: 16
        MaterialIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: root.icon
            size: 64
            color: AppColors.textSecondary
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, root.width > 32 ? root.width - 32 : 480)
            text: root.message
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            font: AppTextStyles.bodyMedium.font
            color: AppColors.textSecondary
        }
        Button {
            objectName: "emptyStateAction"
            visible: root.hasAction
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.actionLabel
            Material.background: "#4A9EFF"
            Material.foreground: "white"
            onClicked: root.action.call(root)
        }
    }
}
