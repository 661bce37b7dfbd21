import QtQuick
import Korvalune

// The falling glyphs over a darkened screen. They stay until tapped.
EffectSurface {
    id: root
    objectName: "matrixRain"
    effect: MatrixRainState { id: state }

    // The columns are laid out for the first size the effect gets and kept after.
    function _layOut() { state.initColumns(width, height) }
    onWidthChanged: _layOut()
    onHeightChanged: _layOut()
    Component.onCompleted: _layOut()

    Rectangle { anchors.fill: parent; color: Qt.rgba(0, 0, 0, 0.92) }

    EffectParticlesItem {
        objectName: "matrixGlyphs"
        anchors.fill: parent
        effect: state
    }
}
