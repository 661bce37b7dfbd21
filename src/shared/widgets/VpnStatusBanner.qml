import QtQuick
import Korvalune

// Whether a VPN protects the connection, checked at once and every 30 s while shown. Nothing is drawn
// (and no space taken) before the first answer.
Item {
    id: root

    readonly property bool known: check.known
    readonly property bool detected: check.active
    readonly property color successColor: typeof AppColors !== "undefined" ? AppColors.success : "#22C55E"
    readonly property color errorColor: typeof AppColors !== "undefined" ? AppColors.error : "#EF4444"
    readonly property color tint: detected ? successColor : errorColor

    implicitWidth: row.implicitWidth + 32
    implicitHeight: known ? row.implicitHeight + 20 : 0
    visible: known

    VpnStatusCheck { id: check }

    // Checks only while the banner's place is on screen (its own visibility waits for the first answer).
    Timer {
        interval: 30000
        repeat: true
        running: root.parent !== null && root.parent.visible
        onTriggered: check.check()
    }
    Component.onCompleted: check.check()

    // Unprotected: the banner breathes between full and half opacity a few times when it turns red or
    // comes into view, then rests at full opacity, so an idle window draws nothing.
    SequentialAnimation {
        id: pulseAnimation
        running: root.known && !root.detected && root.visible
        loops: 3
        NumberAnimation { target: banner; property: "pulse"; from: 1.0; to: 0.5; duration: 1500; easing.type: Easing.InOutQuad }
        NumberAnimation { target: banner; property: "pulse"; from: 0.5; to: 1.0; duration: 1500; easing.type: Easing.InOutQuad }
        onRunningChanged: if (!running) banner.pulse = 1.0
    }

    Rectangle {
        id: banner
        property real pulse: 1.0
        anchors.fill: parent
        radius: 10
        color: Qt.rgba(root.tint.r, root.tint.g, root.tint.b, 0.12)
        border.color: Qt.rgba(root.tint.r, root.tint.g, root.tint.b, 0.5)
        border.width: 1
        opacity: root.detected ? 1.0 : banner.pulse
        Behavior on color { ColorAnimation { duration: 400 } }

        Row {
            id: row
            anchors.centerIn: parent
            spacing: 8
            MaterialIcon {
                name: root.detected ? "verified_user" : "gpp_maybe"
                size: 18
                color: root.tint
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                objectName: "vpnStatusText"
                anchors.verticalCenter: parent.verticalCenter
                text: root.detected ? "VPN Actif" : "VPN Non Detecte — Connexion non protegee"
                textFormat: Text.PlainText
                color: root.tint
                font.pixelSize: typeof AppTextStyles !== "undefined" ? AppTextStyles.bodySmall.font.pixelSize : 12
                font.weight: Font.DemiBold
            }
        }
    }
}
