import QtQuick
import Qt5Compat.GraphicalEffects
import Korvalune

// Wraps a card so keyboard and remote can focus and activate it: a blue ring, tint and glow (and a
// small zoom) while focused; it centres itself in the scroll areas around it when it gains focus.
// A click runs the action; Space, Enter, Select and numpad Enter run it once, on release. With a
// `holdInterval`, a long press or a select key held that long gives `held()` instead.
Item {
    id: card

    default property alias content: holder.data
    property real radius: 12
    property bool enlargeOnFocus: true
    property bool autofocus: false
    // Milliseconds of a hold (0: none).
    property int holdInterval: 0
    // The focus look shows while the keyboard is in use, as the window's focus frame does: a card a pointer
    // pressed holds the focus (the page gives it back there) without a ring.
    readonly property bool focused: activeFocus && KeyboardFocus.keyboardMode
    // The ring, tint and glow below are the card's focus look: no window focus frame around it.
    readonly property bool drawsOwnFocus: true

    signal activated()
    signal held()

    // A card focused by a tap stays where the pointer found it: no scrolling under the pointer.
    property bool tapping: false

    activeFocusOnTab: true
    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height
    scale: enlargeOnFocus && focused ? 1.04 : 1.0
    Behavior on scale { NumberAnimation { duration: 180; easing.type: Easing.OutQuad } }

    Component.onCompleted: if (autofocus) forceActiveFocus()

    // Qt 6.4's linter takes Qt.callLater for a property that may not be a method.
    // qmllint disable type
    onActiveFocusChanged: if (activeFocus && !tapping) Qt.callLater(centreInScrollAreas)
    // qmllint enable type

    function centreInScrollAreas() {
        if (!card.activeFocus || card.width <= 0) return
        for (let p = card.parent; p; p = p.parent) {
            if (p.contentItem === undefined || p.contentX === undefined || p.flickableDirection === undefined) continue
            const centre = card.mapToItem(p.contentItem, card.width / 2, card.height / 2)
            if (p.contentWidth > p.width) {
                const x = Math.max(p.originX, Math.min(centre.x - p.width / 2, p.originX + p.contentWidth - p.width))
                scrollAnimation.createObject(card, { target: p, property: "contentX", to: x }).start()
            }
            if (p.contentHeight > p.height) {
                const y = Math.max(p.originY, Math.min(centre.y - p.height / 2, p.originY + p.contentHeight - p.height))
                scrollAnimation.createObject(card, { target: p, property: "contentY", to: y }).start()
            }
        }
    }

    Component {
        id: scrollAnimation
        NumberAnimation {
            duration: 200
            easing.type: Easing.InOutQuad
            onFinished: destroy()
        }
    }

    // The focus look: a glow around the card and a tint behind its content, and the ring over the
    // content's edge, where a card that fills itself (most do) cannot hide it.
    RectangularGlow {
        anchors.fill: parent
        glowRadius: 8
        spread: 0.1
        cornerRadius: card.radius + glowRadius
        color: Qt.rgba(0x4A / 255, 0x9E / 255, 1, 0.3)
        opacity: card.focused ? 1 : 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 180; easing.type: Easing.OutQuad } }
    }
    Rectangle {
        anchors.fill: parent
        radius: card.radius
        color: Qt.rgba(0x4A / 255, 0x9E / 255, 1, 0.08)
        opacity: card.focused ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 180; easing.type: Easing.OutQuad } }
    }
    Item {
        id: holder
        anchors.fill: parent
    }
    Rectangle {
        id: decoration
        objectName: "focusDecoration"
        anchors.fill: parent
        radius: card.radius
        color: "transparent"
        border.width: 2.5
        border.color: "#4A9EFF"
        antialiasing: true
        opacity: card.focused ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 180; easing.type: Easing.OutQuad } }
    }

    TapHandler {
        longPressThreshold: card.holdInterval > 0 ? card.holdInterval / 1000 : 0.8
        // A tapped card takes the focus as a clicked button does: back on this page, the keyboard finds it there.
        onTapped: {
            card.tapping = true
            card.forceActiveFocus(Qt.MouseFocusReason)
            card.tapping = false
            card.activated()
        }
        onLongPressed: if (card.holdInterval > 0) card.held()
    }
    KeyActivation {
        space: true
        holdInterval: card.holdInterval
        onActivated: card.activated()
        onHeld: card.held()
    }
}
