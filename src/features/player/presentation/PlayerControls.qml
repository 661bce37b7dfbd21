import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvalune

// The bottom control area of the player: seek bar and transport row (not for live), then the bottom
// bar. Every use reports to the screen's controller, which keeps the controls up for 3 s more. On a
// narrow window the bar's buttons go to a second line.
Item {
    id: controls
    objectName: "playerControls"

    property var screen: null
    property var controller: null
    property bool isLive: false
    property string streamUrl
    // Where the player's sheets open (the player screen).
    property Item sheetContext: null
    readonly property alias playButton: playButton
    readonly property alias livePlayButton: livePlayButton
    readonly property alias seekBar: seekBar
    readonly property bool narrow: width < 720
    // The pointer is over the controls, shown or not.
    readonly property alias pointerOver: controlsHover.hovered

    function interaction() { if (controller) controller.showControls() }
    function cancelHide() { if (controller) controller.cancelHideTimer() }
    function scheduleHide() { if (controller) controller.scheduleHide() }
    // An open sheet holds the controls up; the pointer leaving them for the sheet must not hide them.
    property bool heldBySheet: false
    function holdForSheet() { heldBySheet = true; cancelHide() }
    function releaseFromSheet() { heldBySheet = false; scheduleHide() }
    function timeText() {
        if (!screen) return ""
        if (isLive) return screen.formatTime(screen.position)
        return screen.formatTime(seekBar.shownSeconds) + " / " + screen.formatTime(screen.duration)
    }

    implicitHeight: column.implicitHeight + 24

    PlayerSheets { id: sheets }

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0.0; color: "transparent" }
            GradientStop { position: 1.0; color: Qt.rgba(0, 0, 0, 0.85) }
        }
    }

    Column {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 12
        spacing: 6

        PlayerSeekBar {
            id: seekBar
            visible: !controls.isLive
            width: parent.width
            screen: controls.screen
            onInteraction: controls.interaction()
        }

        Row {
            objectName: "transportRow"
            visible: !controls.isLive
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 18
            PlayerControlButton {
                objectName: "rewind30"
                anchors.verticalCenter: parent.verticalCenter
                iconName: "replay_30"; iconSize: 22
                onClicked: controls.screen.seekBackward(30)
            }
            PlayerControlButton {
                objectName: "rewind10"
                anchors.verticalCenter: parent.verticalCenter
                iconName: "replay_10"; iconSize: 22
                onClicked: controls.screen.seekBackward(10)
            }
            PlayerControlButton {
                id: playButton
                objectName: "playPauseButton"
                anchors.verticalCenter: parent.verticalCenter
                iconName: controls.screen && controls.screen.playing ? "pause" : "play_arrow"
                iconSize: 28
                onClicked: controls.screen.togglePlayPause()
            }
            PlayerControlButton {
                objectName: "forward10"
                anchors.verticalCenter: parent.verticalCenter
                iconName: "forward_10"; iconSize: 22
                onClicked: controls.screen.seekForward(10)
            }
            PlayerControlButton {
                objectName: "forward30"
                anchors.verticalCenter: parent.verticalCenter
                iconName: "forward_30"; iconSize: 22
                onClicked: controls.screen.seekForward(30)
            }
        }

        Item {
            objectName: "bottomBar"
            width: parent.width
            height: controls.narrow ? leftPart.height + 4 + rightPart.height : Math.max(leftPart.height, rightPart.height)

            Row {
                id: leftPart
                spacing: 8
                PlayerVolumeControl {
                    anchors.verticalCenter: parent.verticalCenter
                    screen: controls.screen
                }
                PlayerControlButton {
                    id: livePlayButton
                    objectName: "livePlayPauseButton"
                    visible: controls.isLive
                    anchors.verticalCenter: parent.verticalCenter
                    iconName: controls.screen && controls.screen.playing ? "pause" : "play_arrow"
                    iconSize: 24
                    onClicked: controls.screen.togglePlayPause()
                }
                Text {
                    objectName: "timeText"
                    anchors.verticalCenter: parent.verticalCenter
                    text: controls.timeText()
                    color: "white"
                    font.pixelSize: 13
                }
            }

            Row {
                id: rightPart
                anchors.right: parent.right
                y: controls.narrow ? leftPart.height + 4 : (parent.height - height) / 2
                spacing: 2
                PlayerSpeedButton {
                    visible: !controls.isLive
                    anchors.verticalCenter: parent.verticalCenter
                    screen: controls.screen
                }
                TvFocusIconButton {
                    objectName: "tracksButton"
                    iconName: "subtitles"
                    tooltip: S.audioSubtitleTracks
                    onClicked: sheets.showTrackSelectorSheet(controls.sheetContext, controls.holdForSheet, controls.releaseFromSheet,
                                                             controls.interaction, controls.screen.manager)
                }
                TvFocusIconButton {
                    objectName: "subtitleStyleButton"
                    iconName: "text_fields"
                    tooltip: S.subtitleSettings
                    onClicked: sheets.showSubtitleStyleSheet(controls.sheetContext, controls.holdForSheet, controls.releaseFromSheet,
                                                             subtitleLook.applyToPlayer, controls.interaction)
                }
                PlayerCastButton {
                    streamUrl: controls.streamUrl
                    isLive: controls.isLive
                }
                TvFocusIconButton {
                    objectName: "fitButton"
                    iconName: "aspect_ratio"
                    tooltip: S.displayMode
                    onClicked: { controls.interaction(); controls.controller.cycleFitMode() }
                }
                TvFocusIconButton {
                    objectName: "pipButton"
                    iconName: controls.screen && controls.screen.pipActive ? "close_fullscreen" : "picture_in_picture_alt"
                    tooltip: controls.screen && controls.screen.pipActive ? S.exitPip : S.pip
                    onClicked: controls.screen.togglePip()
                }
                PlayerSleepTimerButton {
                    showControls: controls.interaction
                }
                TvFocusIconButton {
                    objectName: "externalPlayerButton"
                    iconName: "open_in_new"
                    tooltip: S.openInExternalPlayer
                    onClicked: sheets.showExternalPlayerSheet(controls.sheetContext, controls.holdForSheet, controls.releaseFromSheet,
                                                              controls.interaction, controls.streamUrl)
                }
            }
        }
    }

    SubtitleStyleModel { id: subtitleLook }

    // A pointer resting on the controls is using them: they stay up until it leaves, so a button it is
    // about to click does not fade away under it. On top, as a button under the pointer would otherwise
    // keep the hover to itself; it takes no clicks.
    Item {
        anchors.fill: parent
        HoverHandler {
            id: controlsHover
            onHoveredChanged: {
                if (hovered) controls.cancelHide()
                else if (!controls.heldBySheet) controls.scheduleHide()
            }
        }
    }
}
