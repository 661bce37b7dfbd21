pragma Singleton
import QtQuick

// The statistics tabs' own tones and the icon font of their glyphs.
QtObject {
    readonly property color violet: "#8B5CF6"
    readonly property color blue: "#4A9EFF"
    readonly property string iconFamily: "Font Awesome 6 Free"
}
