import QtQuick
import QtQuick.Shapes
import Korvalune

// Two soft glows (accent blue, purple) drifting behind the sign-in page: t goes 0 -> 1 -> 0 over 16 s, for as
// long as the page is shown.
//
// t moves on in steps (`SteppedClock`) of 400 ms. A glow fades from at most 8 % to nothing across its radius and
// its centre moves by at most 0.15 of the width times pi per 8 s: whatever the window's size, a pixel changes by
// at most 2.5 levels of 255 a second, so a step changes none by more than one level, which is what an animation
// at the display's rate shows too, at most one step later. Each step redraws the window; a shorter one costs more
// and shows nothing more.
Item {
    id: root

    property bool running: true
    property real t: 0
    // The page's colour under the glows.
    property color base: "black"

    readonly property int halfCycleMs: 8000

    readonly property real a: t * Math.PI
    readonly property real s: Math.sin(a)
    readonly property real c: Math.cos(a)

    SteppedClock {
        id: clock
        interval: 400
        running: root.running && root.visible && root.width > 0 && root.height > 0 && root.Window.window !== null
                 && root.Window.window.visibility !== Window.Minimized && root.Window.window.visibility !== Window.Hidden
        onElapsedChanged: {
            const phase = elapsed % (2 * root.halfCycleMs)
            root.t = phase <= root.halfCycleMs ? phase / root.halfCycleMs : 2 - phase / root.halfCycleMs
        }
    }

    // With OpenGL, which the app always draws with, every frame redraws the whole window, five a second on this
    // page for the logo's breath. The page's colour and both glows are then one opaque pass of a shader, which a
    // machine without a GPU draws in about two thirds of the time of the colour with two glow textures layered
    // over it. Software rendering repaints only what changed and runs no shader: there each glow is a texture
    // drawn once and only moved.
    readonly property bool shaded: GraphicsInfo.api !== GraphicsInfo.Software

    readonly property color firstTint: Qt.rgba(0x4A / 255, 0x9E / 255, 1, 0.08)
    readonly property real firstRadius: 0.45 * width
    readonly property point firstCentre: Qt.point(width * (0.2 + 0.15 * s), height * (0.15 + 0.1 * c))
    readonly property color secondTint: Qt.rgba(0x8B / 255, 0x5C / 255, 0xF6 / 255, 0.07)
    readonly property real secondRadius: 0.5 * width
    readonly property point secondCentre: Qt.point(width * (0.8 - 0.15 * c), height * (0.7 + 0.1 * s))

    ShaderEffect {
        anchors.fill: parent
        visible: root.shaded && root.width > 0 && root.height > 0
        blending: false
        property vector2d size: Qt.vector2d(width, height)
        property vector4d base: Qt.vector4d(root.base.r, root.base.g, root.base.b, 1)
        property vector4d firstTint: Qt.vector4d(root.firstTint.r, root.firstTint.g, root.firstTint.b, 1)
        property vector4d firstGlow: Qt.vector4d(root.firstCentre.x, root.firstCentre.y, 1 / root.firstRadius,
                                                 root.firstTint.a)
        property vector4d secondTint: Qt.vector4d(root.secondTint.r, root.secondTint.g, root.secondTint.b, 1)
        property vector4d secondGlow: Qt.vector4d(root.secondCentre.x, root.secondCentre.y, 1 / root.secondRadius,
                                                  root.secondTint.a)
        fragmentShader: "qrc:/qt/qml/Korvalune/features/auth/presentation/login_glows.frag.qsb"
    }

    component Glow: Shape {
        id: glow
        property real radius: 0
        property color tint: "transparent"
        property real centreX: 0
        property real centreY: 0
        x: centreX - radius
        y: centreY - radius
        width: 2 * radius
        height: 2 * radius
        visible: radius > 0
        layer.enabled: visible
        ShapePath {
            strokeWidth: -1
            fillGradient: RadialGradient {
                centerX: glow.radius
                centerY: glow.radius
                centerRadius: glow.radius
                focalX: glow.radius
                focalY: glow.radius
                GradientStop { position: 0; color: glow.tint }
                GradientStop { position: 1; color: Qt.rgba(glow.tint.r, glow.tint.g, glow.tint.b, 0) }
            }
            startX: 0; startY: 0
            PathLine { x: glow.width; y: 0 }
            PathLine { x: glow.width; y: glow.height }
            PathLine { x: 0; y: glow.height }
            PathLine { x: 0; y: 0 }
        }
    }

    Item {
        anchors.fill: parent
        clip: true
        visible: !root.shaded

        Glow {
            radius: root.firstRadius
            tint: root.firstTint
            centreX: root.firstCentre.x
            centreY: root.firstCentre.y
        }
        Glow {
            radius: root.secondRadius
            tint: root.secondTint
            centreX: root.secondCentre.x
            centreY: root.secondCentre.y
        }
    }
}
