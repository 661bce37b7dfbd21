import QtQuick
import QtQuick.Templates as T
import Korvalune

// The ground every easter-egg effect stands on: it fills its parent, takes every pointer event so nothing
// under it reacts, and closes its effect on a tap, Enter, Select or Escape (a keyboard or remote user could
// not leave a screen that only a tap closes). An overlay entry takes the keyboard while it is shown and gives
// it back when it goes.
T.AbstractButton {
    id: surface

    required property EffectState effect
    // Off for an effect that sits inside a page where the user is typing (the "404" of the search).
    property bool takesFocus: true
    property Item _returnFocus: null

    signal done()

    readonly property bool drawsOwnFocus: true
    readonly property bool ownsEscape: true

    anchors.fill: parent
    focusPolicy: takesFocus ? Qt.StrongFocus : Qt.NoFocus
    hoverEnabled: true
    wheelEnabled: true
    background: null
    contentItem: null

    onClicked: effect.close()
    Keys.onEscapePressed: effect.close()

    Connections {
        target: surface.effect
        function onDone() {
            if (surface.activeFocus && surface._returnFocus) surface._returnFocus.forceActiveFocus()
            surface.done()
        }
    }

    Component.onCompleted: {
        if (!takesFocus) return
        _returnFocus = Window.activeFocusItem
        forceActiveFocus()
    }
}
