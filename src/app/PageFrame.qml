import QtQuick
import Korvalune

// The frame around every routed page, inside out: the page, the achievement toasts, the reminder
// notice, the notices of pages that have gone, then the colour-blind filter and night vision on its
// result (one matrix over the whole).
Item {
    id: root

    readonly property alias page: routed

    Item {
        id: content
        anchors.fill: parent
        layer.enabled: AppFrame.filterActive
        layer.effect: ShaderEffect {
            property matrix4x4 colorMatrix: AppFrame.colorMatrix
            property vector4d colorOffset: AppFrame.colorOffset
            fragmentShader: "qrc:/qt/qml/Korvalune/app/shaders/color_matrix.frag.qsb"
        }

        SnackBar {
            id: frameSnack
            objectName: "frameSnack"
        }
        Connections {
            target: AppNotice
            function onPosted(text, kind, durationMs) { frameSnack.show(text, kind, durationMs) }
        }

        EpgReminderOverlay {
            anchors.fill: parent
            AchievementOverlay {
                anchors.fill: parent
                RoutedPage {
                    id: routed
                    objectName: "routedPage"
                    anchors.fill: parent
                }
            }
        }
    }
}
