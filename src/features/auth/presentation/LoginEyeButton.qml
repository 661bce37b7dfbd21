import QtQuick
import QtQuick.Templates as T
import Korvalune

// The password field's eye: struck out while the password is hidden, open while it shows.
T.AbstractButton {
    id: root
    objectName: "passwordEyeButton"

    property bool hidden: true
    signal toggled()

    implicitWidth: 40
    implicitHeight: 40
    focusPolicy: Qt.StrongFocus
    onClicked: toggled()

    background: Rectangle {
        radius: 20
        color: root.down ? AppColors.withAlpha(AppColors.accent, 0.2) : "transparent"
    }
    contentItem: Item {
        MaterialIcon {
            objectName: "passwordEye"
            anchors.centerIn: parent
            name: root.hidden ? "visibility_off" : "visibility"
            size: 20
            color: root.activeFocus ? AppColors.accent : AppColors.textSecondary
        }
    }
}
