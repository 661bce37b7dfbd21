import QtQuick
import Qt5Compat.GraphicalEffects
import Korvalune

// A cosmetic's icon in a circle of its colours; grey with a faded icon while locked. Only an unlocked
// epic or legendary item glows.
Item {
    id: circle
    property string icon
    property bool iconRegular: false
    property var colors: []
    property bool isLocked: false
    property real size: 54
    property string rarity
    readonly property var shownColors: isLocked ? ["#616161", "#757575"]
                                               : colors.length === 0 ? ["#616161", "#616161"]
                                               : colors.length === 1 ? [colors[0], colors[0]] : colors
    readonly property bool glows: !isLocked && (rarity === "epic" || rarity === "legendary")
    implicitWidth: size
    implicitHeight: size

    DropShadow {
        objectName: "iconGlow"
        visible: circle.glows
        anchors.fill: disc
        source: disc
        transparentBorder: true
        radius: 12
        samples: 25
        spread: 0.04
        color: circle.shownColors.length ? Qt.rgba(Qt.color(circle.shownColors[0]).r, Qt.color(circle.shownColors[0]).g,
                                                   Qt.color(circle.shownColors[0]).b, 0.4) : "transparent"
    }
    Rectangle {
        id: disc
        objectName: "iconDisc"
        anchors.fill: parent
        radius: width / 2
        rotation: -45
        gradient: Gradient {
            GradientStop { position: 0; color: circle.shownColors[0] }
            GradientStop { position: 1; color: circle.shownColors[circle.shownColors.length - 1] }
        }
    }
    Text {
        objectName: "iconGlyph"
        anchors.centerIn: parent
        text: circle.icon
        textFormat: Text.PlainText
        font.family: "Font Awesome 6 Free"
        font.weight: circle.iconRegular ? Font.Normal : Font.Black
        font.pixelSize: 0.42 * circle.size
        color: circle.isLocked ? Qt.rgba(1, 1, 1, 0.38) : "white"
    }
}
