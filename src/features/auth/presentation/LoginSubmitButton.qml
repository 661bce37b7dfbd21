import QtQuick
import QtQuick.Controls
import Korvalune

// The forms' full-width submit button: while a sign-in is validated it shows a spinner and cannot
// be pressed.
Button {
    id: root

    property bool busy: false
    property string label

    implicitHeight: 48
    enabled: !busy
    text: busy ? "" : label
    highlighted: true
    font.weight: Font.DemiBold
    font.capitalization: Font.MixedCase

    BusyIndicator {
        objectName: "submitSpinner"
        anchors.centerIn: parent
        width: 20
        height: 20
        running: root.busy
        visible: root.busy
    }
}
