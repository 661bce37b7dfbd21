import QtQuick
import Qt5Compat.GraphicalEffects
import Korvalune

// The VHS screen: "Korvalune" in a pixel font that jitters, "MODE VHS", a recording dot, tracking lines and a
// vignette, fading in. Closes itself after 4 s.
EffectSurface {
    id: root
    objectName: "vhsEffect"
    effect: VhsEffectState { id: state }

    Item {
        id: frame
        anchors.fill: parent
        opacity: 0
        NumberAnimation { target: frame; property: "opacity"; running: true; from: 0; to: 1; duration: state.fadeIn; easing.type: Easing.InCubic }

        Rectangle { anchors.fill: parent; color: Qt.rgba(0, 0, 0, 0.88) }
        ScanLines { anchors.fill: parent; lineOpacity: 0.15 }

        Column {
            anchors.centerIn: parent
            anchors.horizontalCenterOffset: state.jitterX
            MaterialIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                name: "play_arrow"
                size: 48
                color: Qt.rgba(0, 1, 1, 0.7)
            }
            Item { width: 1; height: 16 }
            Item {
                anchors.horizontalCenter: parent.horizontalCenter
                width: brand.implicitWidth + 3
                height: brand.implicitHeight + 3
                Text {
                    x: 3; y: 3
                    text: brand.text
                    font: brand.font
                    color: Qt.rgba(0, 1, 1, 0.6)
                }
                Glow { anchors.fill: brand; source: brand; radius: 20; samples: 41; color: Qt.rgba(1, 0, 1, 0.3) }
                Glow { anchors.fill: brand; source: brand; radius: 10; samples: 21; color: Qt.rgba(1, 0, 1, 0.5) }
                Text {
                    id: brand
                    text: "Korvalune"
                    font.family: "Press Start 2P"
                    font.pixelSize: 28
                    color: "#FF00FF"
                }
            }
            Item { width: 1; height: 24 }
            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: mode.implicitWidth + 40
                height: mode.implicitHeight + 16
                color: "transparent"
                border.width: 2
                border.color: "#00FFFF"
                Glow { anchors.fill: mode; source: mode; radius: 6; samples: 13; color: Qt.rgba(0, 1, 1, 0.5) }
                Text {
                    id: mode
                    anchors.centerIn: parent
                    text: "MODE VHS"
                    font.pixelSize: 14
                    color: "#00FFFF"
                }
            }
            Item { width: 1; height: 32 }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 8
                Item {
                    width: 12; height: 12
                    anchors.verticalCenter: parent.verticalCenter
                    Glow { anchors.fill: dot; source: dot; radius: 4; samples: 9; color: Qt.rgba(1, 0, 0, 0.6) }
                    Rectangle { id: dot; anchors.fill: parent; radius: 6; color: "red" }
                }
                Text { text: "REC"; font.pixelSize: 12; color: "red"; anchors.verticalCenter: parent.verticalCenter }
            }
        }

        Rectangle {
            objectName: "vhsTrackingLine"
            visible: state.trackingLine
            width: root.width
            height: state.trackingHeight
            y: state.trackingY * root.height
            color: "#FF00FF"
            opacity: 0.3
        }

        Vignette { anchors.fill: parent; from: 0.5; strength: 0.6 }
    }
}
