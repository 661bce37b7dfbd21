import QtQuick
import Korvalune

// The password field's eye: struck out while the password is hidden, open while it shows.
Item {
    id: root

    property bool hidden: true
    signal toggled()

    implicitWidth: 40
    implicitHeight: 40
    activeFocusOnTab: true

    MaterialIcon {
        objectName: "passwordEye"
        anchors.centerIn: parent
        name: root.hidden ? "visibility_off" : "visibility"
        size: 20
        color: root.activeFocus ? AppColors.accent : AppColors.textSecondary
    }
    TapHandler { onTapped: root.toggled() }
    KeyActivation { onActivated: root.toggled() }
}
