import QtQuick
import QtQuick.Controls
import Korvalune

// The cast button of the player's bottom bar: it opens the device picker, which also holds the session's
// controls while connected (the playing stream to send, "Déconnecter", the receivers to switch to).
// Connecting sends nothing by itself. What it has to say goes to the app's snack bar.
TvFocusIconButton {
    id: root
    objectName: "playerCastButton"

    // As the player was opened with it (stored form: the service resolves it).
    property string streamUrl
    property bool isLive
    // Tests give their own controller.
    property CastController cast: ownCast

    CastController { id: ownCast }

    iconName: cast.connected ? "cast_connected" : "cast"
    iconColor: cast.connected ? AppColors.primary : Qt.rgba(1, 1, 1, 0.7)
    tooltip: cast.connected ? S.castConnected : S.castDisconnected

    onClicked: {
        const picker = pickerComponent.createObject(root.Overlay.overlay,
                                                    { cast: root.cast, streamUrl: root.streamUrl, isLive: root.isLive })
        picker.closed.connect(() => picker.destroy())
        picker.open()
    }

    Component {
        id: pickerComponent
        CastDevicePicker {}
    }
}
