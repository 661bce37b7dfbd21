import QtQuick
import QtQuick.Templates as T
import Korvalune

// A thin strip telling whether the active provider's server answers; nothing (and no space) for the demo
// profile, without a profile, or before the first check ends. A tap checks again at once.
Item {
    id: root

    readonly property alias controller: controller
    readonly property bool shown: controller.text !== ""
    readonly property color tint: controller.connected ? AppColors.success : AppColors.error

    implicitHeight: shown ? row.implicitHeight + 8 : 0
    visible: shown

    ConnectionStatusController { id: controller }

    Rectangle {
        id: strip
        anchors.fill: parent
        color: Qt.rgba(root.tint.r, root.tint.g, root.tint.b, 0.15)

        Row {
            id: row
            anchors.centerIn: parent
            width: Math.min(implicitWidth, root.width - 16)
            spacing: 6
            MaterialIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: controller.connected ? "cloud_done" : "cloud_off"
                size: 13
                color: root.tint
            }
            Text {
                objectName: "connectionBannerText"
                horizontalAlignment: Text.AlignLeft
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, root.width - 16 - 13 - 11 - 12)
                text: controller.text
                font.family: AppTextStyles.bodySmall.family
                font.pixelSize: 11
                font.weight: Font.DemiBold
                color: root.tint
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            MaterialIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "refresh"
                size: 11
                color: root.tint
                opacity: 0.6
            }
        }
    }

    // The strip cross-fades when the status changes, not when a check confirms it.
    property int shownStatus: controller.status
    onShownStatusChanged: fade.restart()
    NumberAnimation { id: fade; target: strip; property: "opacity"; from: 0; to: 1; duration: 300 }

    T.AbstractButton {
        objectName: "connectionRecheck"
        anchors.fill: parent
        focusPolicy: Qt.StrongFocus
        onClicked: controller.checkConnection()
    }
}
