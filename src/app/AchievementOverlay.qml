import QtQuick
import Korvalune

// Shows the achievement notices over the page, one at a time, as the toast chain asks; each notice
// blurs the page behind it and removes itself when it is over.
Item {
    id: root
    default property alias content: holder.data

    Item {
        id: holder
        anchors.fill: parent
    }

    Component.onCompleted: AppFrame.setOverlaysShown(true)
    Component.onDestruction: AppFrame.setOverlaysShown(false)

    Component {
        id: toastComponent
        AchievementToast {}
    }

    Connections {
        target: AppFrame
        function onToastRequested(achievement) {
            toastComponent.createObject(root, { achievement: achievement, backdrop: holder })
        }
    }
}
