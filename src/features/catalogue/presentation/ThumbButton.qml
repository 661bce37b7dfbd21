import QtQuick
import Korvalune

// One of the four thumbs of UserRatingThumbs. Selected: tinted and framed in its colour; focused:
// framed in the focus ring's colour. Enter, Select and numpad Enter choose it once, on release, however
// long the key is held; a click chooses it too.
Item {
    id: button

    property string iconName
    property string label
    property bool doubled: false
    property bool selected: false
    property color buttonColor: "white"
    // Follows the keyboard focus, changed only when the focus really changes.
    property bool focusedFlag: false
    readonly property bool drawsOwnFocus: true
    readonly property color foreground: selected ? buttonColor : AppColors.textSecondary

    signal activated()

    activeFocusOnTab: true
    implicitWidth: 80
    implicitHeight: 64
    Accessible.role: Accessible.Button
    Accessible.name: label

    onActiveFocusChanged: if (activeFocus !== focusedFlag) focusedFlag = activeFocus

    Rectangle {
        objectName: "thumbFace"
        anchors.fill: parent
        radius: 12
        // Focus is drawn in the focus ring's colour and never in the thumb's own: a focused thumb tinted
        // in its colour reads as the rating chosen.
        color: button.selected ? Qt.rgba(button.buttonColor.r, button.buttonColor.g, button.buttonColor.b, 0.2)
             : AppColors.surfaceVariant
        border.width: button.focusedFlag ? 2 : 1
        border.color: button.focusedFlag ? AppColors.focusRing : button.selected ? button.buttonColor : "transparent"
        Behavior on color { ColorAnimation { duration: 200 } }
        Behavior on border.color { ColorAnimation { duration: 200 } }
    }
    Column {
        anchors.centerIn: parent
        width: parent.width - 8
        spacing: 2
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: -4
            MaterialIcon {
                name: button.iconName
                size: 22
                color: button.foreground
            }
            MaterialIcon {
                visible: button.doubled
                anchors.bottom: parent.bottom
                name: button.iconName
                size: 16
                color: button.foreground
            }
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: button.label
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: button.foreground
            font.family: AppTextStyles.bodySmall.family
            font.pixelSize: 12
            font.bold: button.selected || button.focusedFlag
        }
    }

    KeyActivation { onActivated: button.activated() }
    TapHandler { onTapped: button.activated() }
}
