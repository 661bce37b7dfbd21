import QtQuick
import Korvalune

// Shows the achievement toasts over the page, one at a time, as the toast chain asks.
Item {
    id: root
    default property alias content: holder.data

    Item {
        id: holder
        anchors.fill: parent
    }

    Component.onCompleted: AppFrame.setOverlaysShown(true)
    Component.onDestruction: AppFrame.setOverlaysShown(false)

    Connections {
        target: AppFrame
        function onToastRequested(achievement) {
            const url = AppFrame.toastUrl()
            if (url.toString() !== "") {
                const component = Qt.createComponent(url)
                if (component.status === Component.Ready) {
                    component.createObject(root, { achievement: achievement })
                    return
                }
            }
            fallbackToast.show(achievement)
        }
    }

    // Until the game layer's toast exists: the achievement's title for 4 s.
    Rectangle {
        id: fallbackToast
        objectName: "achievementToast"
        property var achievement
        function show(a) {
            achievement = a
            visible = true
            hideTimer.restart()
        }
        visible: false
        anchors.top: parent.top
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.topMargin: 24
        width: Math.min(parent.width - 32, toastText.implicitWidth + 40)
        height: 52
        radius: 12
        color: AppColors.surface
        border.color: AppColors.accent
        border.width: 1
        z: 1000
        Text {
            id: toastText
            anchors.centerIn: parent
            text: {
                const a = fallbackToast.achievement
                if (a === undefined || a === null) return ""
                if (typeof a === "string") return "🏆 " + a
                return "🏆 " + (a.title || a.name || "")
            }
            color: AppColors.textPrimary
            font: AppTextStyles.titleMedium.font
            textFormat: Text.PlainText
        }
        Timer {
            id: hideTimer
            interval: 4000
            onTriggered: fallbackToast.visible = false
        }
    }
}
