import QtQuick
import QtQuick.Controls
import Korvalune

// One stream of the multi-screen: its video (contained, on black), a ring and "Buffering…" while it loads
// or buffers, the failure when it cannot play, its title strip, and the exchange hint. Tap selects, double tap expands or returns, long press (or a held select
// key) starts an exchange; the select key acts as the controller's keyboard activation.
Item {
    id: cell

    property QtObject player: null
    property string title
    property bool focusedCell: false
    property bool expanded: false
    property bool swapSource: false
    property bool buffering: false
    property bool loading: false
    property bool failed: false
    readonly property bool busy: (loading || buffering) && !failed
    readonly property color swapColor: "#8B5CF6"

    signal tapped()
    signal doubleTapped()
    signal longPressed()
    signal keyActivated()

    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: title

    Rectangle {
        anchors.fill: parent
        color: "black"
    }
    MpvVideoItem {
        objectName: "cellVideo"
        anchors.fill: parent
        player: cell.player
    }
    Column {
        anchors.centerIn: parent
        width: parent.width - 16
        spacing: 6
        BusyIndicator {
            objectName: "cellRing"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 40
            height: 40
            running: cell.busy
            visible: cell.busy
        }
        MaterialIcon {
            objectName: "cellErrorIcon"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: cell.failed
            name: "error_outline"
            size: 28
            color: "white"
        }
        Text {
            objectName: "cellStatus"
            width: parent.width
            visible: text !== ""
            text: cell.failed ? S.cannotOpenStream : cell.busy ? S.bufferingLabel : ""
            color: "white"
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font.family: AppTextStyles.bodySmall.family
            font.pixelSize: 12
        }
    }
    Rectangle {
        objectName: "cellLabel"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: titleText.implicitHeight + 16
        gradient: Gradient {
            GradientStop { position: 0.0; color: "transparent" }
            GradientStop { position: 1.0; color: Qt.rgba(0, 0, 0, 0.8) }
        }
        Row {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 8
            spacing: 6
            Rectangle {
                visible: cell.focusedCell
                anchors.verticalCenter: parent.verticalCenter
                width: 8
                height: 8
                radius: 4
                color: AppColors.primary
            }
            Text {
                id: titleText
                objectName: "cellTitle"
                horizontalAlignment: Text.AlignLeft
                anchors.verticalCenter: parent.verticalCenter
                width: Math.max(0, parent.width - (cell.focusedCell ? 14 : 0) - (speaker.visible ? speaker.width + 6 : 0))
                text: cell.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: "white"
                font.family: AppTextStyles.bodyMedium.family
                font.pixelSize: cell.expanded ? 14 : 11
            }
            MaterialIcon {
                id: speaker
                objectName: "cellSpeaker"
                visible: cell.focusedCell && !cell.expanded
                anchors.verticalCenter: parent.verticalCenter
                name: "volume_up"
                size: 14
                color: "white"
            }
        }
    }
    // At the top, clear of the buffering ring in the middle; a narrow cell wraps the hint.
    Rectangle {
        objectName: "swapHint"
        visible: cell.swapSource
        anchors.top: parent.top
        anchors.topMargin: 12
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width - 16, swapText.implicitWidth + 24)
        height: swapText.height + 12
        radius: 8
        color: cell.swapColor
        Text {
            id: swapText
            anchors.centerIn: parent
            width: parent.width - 12
            text: S.swapCell
            color: "white"
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.WordWrap
            maximumLineCount: 3
            elide: Text.ElideRight
            font.family: AppTextStyles.bodySmall.family
            font.pixelSize: 12
            font.weight: Font.DemiBold
        }
    }
    Rectangle {
        objectName: "cellBorder"
        anchors.fill: parent
        color: "transparent"
        border.width: cell.swapSource || cell.focusedCell ? 2 : 0
        border.color: cell.swapSource ? cell.swapColor : AppColors.primary
    }

    TapHandler {
        onTapped: cell.tapped()
        onDoubleTapped: cell.doubleTapped()
        onLongPressed: cell.longPressed()
    }
    KeyActivation {
        holdInterval: 600
        onActivated: cell.keyActivated()
        onHeld: cell.longPressed()
    }
}
