import QtQuick
import Korvalune

// Hosts the routed pages inside whichever layout is shown.
Item {
    id: slot
    required property Item host
    clip: true
    Component.onCompleted: {
        slot.host.parent = slot
        slot.host.anchors.fill = slot
    }
}
