import QtQuick
import QtQuick.Shapes
import Qt5Compat.GraphicalEffects
import Korvalune

// The product logo: the gradient tile with its (optionally breathing) glow, the initial and the play
// triangle, and optionally the two-run wordmark below. Always drawn in Nunito.
Item {
    id: logo

    // The one size in use, `standard`.
    property string size: "standard"
    property bool animate: true
    property bool showText: true

    readonly property real tileSize: 72
    readonly property real textSize: 32
    readonly property real gap: 16
    readonly property real glowBlur: 24
    readonly property string productName: "Korvalune"

    // The animate flag counts only at creation.
    property bool _animated: false
    property real glow: 0.3
    readonly property real primaryShadowOpacity: _animated ? glow : 0.4
    readonly property real secondaryShadowOpacity: _animated ? 0.6 * glow : 0.25

    // A brand picture, not a layout: right-to-left languages see it as drawn, the name read left to right.
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true

    implicitWidth: Math.max(tileBox.width, showText ? wordmark.width : 0)
    implicitHeight: tileBox.height + (showText ? gap + wordmark.height : 0)

    Component.onCompleted: {
        _animated = animate
    }

    // Breathes for as long as it is shown (0.3 to 0.7 and back, 2.5 s each way, eased in and out), a step at a
    // time: see SteppedClock.
    SteppedClock {
        running: logo._animated && logo.visible
        onElapsedChanged: {
            const half = 2500
            const phase = elapsed % (2 * half)
            const x = phase <= half ? phase / half : 2 - phase / half
            const eased = x < 0.5 ? 2 * x * x : 1 - Math.pow(-2 * x + 2, 2) / 2
            logo.glow = 0.3 + 0.4 * eased
        }
    }

    // A shadow of the tile: its outline blurred and tinted once and kept in a texture (`cached`), so that a breath
    // step only changes the opacity the texture is drawn at. A DropShadow whose colour breathes draws the last pass
    // of its blur again in every frame, a sixth of the sign-in page's cost without a GPU. The internal properties
    // are the ones a DropShadow sets on its blur.
    component TileShadow: GaussianBlur {
        required property Item shape
        property real offset: 0
        property color tint: "black"
        property real spread: 0
        y: offset
        width: shape.width
        height: shape.height
        source: shape
        transparentBorder: true
        cached: true
        _alphaOnly: true
        _color: tint
        _thickness: spread
    }
    // The tile's outline as a DropShadow draws it over its shadow (the light rim along the tile's edge comes from
    // there): the outline's texture, padded at the sides.
    component TileOutline: ShaderEffectSource {
        required property Item shape
        x: -1
        width: shape.width + 2
        height: shape.height
        sourceItem: shape
        sourceRect: Qt.rect(-1, 0, width, height)
        smooth: true
    }

    Item {
        id: tileBox
        objectName: "logoTile"
        width: logo.tileSize
        height: logo.tileSize
        anchors.horizontalCenter: parent.horizontalCenter

        Rectangle {
            id: tileShape
            objectName: "logoTileShape"
            anchors.fill: parent
            radius: 0.25 * logo.tileSize
            visible: false
        }
        TileShadow {
            shape: tileShape
            offset: 8
            radius: 1.5 * logo.glowBlur
            samples: 37
            tint: "#8B5CF6"
            opacity: logo.secondaryShadowOpacity
        }
        TileOutline { shape: tileShape }
        TileShadow {
            shape: tileShape
            offset: 4
            radius: logo.glowBlur
            samples: 25
            spread: 2 / logo.glowBlur
            tint: "#4A9EFF"
            opacity: logo.primaryShadowOpacity
        }
        TileOutline { shape: tileShape }
        LinearGradient {
            objectName: "logoTileFill"
            anchors.fill: parent
            source: tileShape
            start: Qt.point(0, 0)
            end: Qt.point(width, height)
            gradient: Gradient {
                GradientStop { position: 0.0; color: "#4A9EFF" }
                GradientStop { position: 0.5; color: "#6C5CE7" }
                GradientStop { position: 1.0; color: "#8B5CF6" }
            }
            property real radius: tileShape.radius
        }
        Rectangle {
            id: highlightShape
            width: 0.85 * logo.tileSize
            height: width
            radius: 0.2 * logo.tileSize
            anchors.centerIn: parent
            visible: false
        }
        RadialGradient {
            anchors.fill: highlightShape
            source: highlightShape
            horizontalOffset: -0.3 * width / 2
            verticalOffset: -0.3 * height / 2
            horizontalRadius: width / 2
            verticalRadius: height / 2
            gradient: Gradient {
                GradientStop { position: 0.0; color: Qt.rgba(1, 1, 1, 0.15) }
                GradientStop { position: 1.0; color: "transparent" }
            }
        }
        Text {
            objectName: "logoInitial"
            anchors.centerIn: parent
            text: logo.productName.charAt(0).toUpperCase()
            color: "white"
            font.family: "Nunito"
            font.weight: Font.Black
            font.pixelSize: 0.5 * logo.tileSize
            font.letterSpacing: -1
            lineHeight: 1
        }
        Shape {
            objectName: "logoPlay"
            width: 0.2 * logo.tileSize
            height: width
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.rightMargin: 0.12 * logo.tileSize
            anchors.bottomMargin: 0.12 * logo.tileSize
            ShapePath {
                strokeWidth: -1
                fillColor: Qt.rgba(1, 1, 1, 0.8)
                startX: 0; startY: 0
                PathLine { x: 0.2 * logo.tileSize; y: 0.1 * logo.tileSize }
                PathLine { x: 0; y: 0.2 * logo.tileSize }
                PathLine { x: 0; y: 0 }
            }
        }
    }

    Row {
        id: wordmark
        objectName: "logoWordmark"
        visible: logo.showText
        anchors.top: tileBox.bottom
        anchors.topMargin: logo.gap
        anchors.horizontalCenter: parent.horizontalCenter

        Text {
            id: firstRun
            objectName: "logoFirstRun"
            text: logo.productName.substring(0, 3)
            // White as designed on the dark themes; on the light theme white would vanish into the page.
            color: AppColors.isLight ? AppColors.textPrimary : "white"
            font.family: "Nunito"
            font.weight: Font.Black
            font.pixelSize: logo.textSize
            font.letterSpacing: 1.5
            lineHeight: 1
        }
        Item {
            objectName: "logoRestRun"
            width: restRun.width
            height: restRun.height
            anchors.baseline: firstRun.baseline
            baselineOffset: restRun.baselineOffset
            Text {
                id: restRun
                text: logo.productName.substring(3)
                font.family: "Nunito"
                font.weight: Font.Bold
                font.pixelSize: logo.textSize
                font.letterSpacing: -0.5
                lineHeight: 1
                visible: false
            }
            LinearGradient {
                anchors.fill: restRun
                source: restRun
                start: Qt.point(0, 0)
                end: Qt.point(width, 0)
                gradient: Gradient {
                    GradientStop { position: 0.0; color: "#4A9EFF" }
                    GradientStop { position: 1.0; color: "#8B5CF6" }
                }
            }
        }
    }
}
