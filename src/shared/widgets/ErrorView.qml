import QtQuick
import QtQuick.Controls
import Korvalune

// The error view of a screen: the error's text and a retry button.
Item {
    id: root
    property string message
    property color messageColor: AppColors.textSecondary
    property var retry: function () {}

    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight

    Column {
        id: column
        anchors.centerIn: parent
        spacing: 16
        MaterialIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "error_outline"
            size: 48
            color: "#FF5C5C"
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, root.width > 32 ? root.width - 32 : 480)
            text: root.message
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            font: AppTextStyles.bodyMedium.font
            color: root.messageColor
        }
        Button {
            objectName: "errorRetry"
            anchors.horizontalCenter: parent.horizontalCenter
            text: S.retry
            onClicked: root.retry.call(root)
        }
    }
}
