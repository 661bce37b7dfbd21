import QtQuick
import Korvalune

// A strip over a list whose refresh failed: the stored list stays shown below it, and the strip says so
// and why. Takes no space while there is nothing to say.
Rectangle {
    id: root
    property string message

    visible: message !== ""
    implicitHeight: visible ? content.implicitHeight + 16 : 0
    height: implicitHeight
    color: Qt.rgba(AppColors.error.r, AppColors.error.g, AppColors.error.b, 0.12)

    Row {
        id: content
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width - 24
        spacing: 8
        MaterialIcon {
            id: icon
            anchors.verticalCenter: parent.verticalCenter
            name: "sync_problem"
            size: 18
            color: AppColors.error
        }
        Column {
            width: content.width - icon.width - content.spacing
            Text {
                horizontalAlignment: Text.AlignLeft
                width: parent.width
                text: S.refreshFailedCatalogueKept
                wrapMode: Text.Wrap
                font.family: AppTextStyles.bodySmall.family
                font.pixelSize: 12
                font.weight: Font.DemiBold
                color: AppColors.error
            }
            Text {
                objectName: "refreshErrorText"
                horizontalAlignment: Text.AlignLeft
                width: parent.width
                text: root.message
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.family: AppTextStyles.bodySmall.family
                font.pixelSize: 12
                color: AppColors.textPrimary
            }
        }
    }
}
