import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Korvalune

// "/player": one channel, movie, episode or trailer on the shared player, with its controls and
// overlays. The logic lives in PlayerScreenController; this file draws its layers, bottom to top.
// Keys go to the player first; the ones it uses go no further, Escape leaves (one route).
// Not `pragma ComponentBehavior: Bound`: Qt 6.4 refuses a bound component in a Loader, which shows the guide
// strip and the next-up card. Unbound, qmllint cannot tell that those components' use of this file's ids is
// sound, so its unqualified-access check is off around them (marked below).
Rectangle {
    id: root
    objectName: "playerScreen"
    color: "black"
    focus: true
    // The video itself is where the player's keys go: the keyboard focus may rest on it (so nothing
    // moves it to the first button), and it draws no focus frame around the whole screen.
    activeFocusOnTab: true
    readonly property bool drawsOwnFocus: true

    property var args
    // Escape is the player's: it leaves through the screen, once.
    property bool ownsEscape: true
    readonly property alias screen: screen
    readonly property var controller: screen.controller
    readonly property bool controlsVisible: controller ? controller.controlsVisible : true
    readonly property bool isLive: args ? args.isLive : false
    readonly property var channelId: args ? args.channelId : undefined

    PlayerScreenController {
        id: screen
        args: root.args
        onLeaveRequested: AppRouter.pop()
        onReplaceRequested: (next) => AppRouter.replace("/player", next)
    }
    SubtitleStyleModel { id: subtitleLook }

    Component.onCompleted: {
        screen.setWindow(root.Window.window)
        screen.start(root)
        subtitleLook.applyToPlayer()
        root.forceActiveFocus()
    }
    Component.onDestruction: screen.dispose()

    // The button the keyboard reaches first in the controls: play/pause, never the back arrow.
    readonly property Item playPauseButton: isLive ? controlsLayer.livePlayButton : controlsLayer.playButton
    // Tab from the picture always lands on play/pause, with the controls shown first: hidden controls
    // come back as the focus moves, and the chain would otherwise start at the back arrow, where the
    // next Space leaves the film.
    Keys.onPressed: (event) => {
        if ((event.key === Qt.Key_Tab || event.key === Qt.Key_Backtab) && root.activeFocus) {
            if (root.controller) root.controller.showControls()
            root.playPauseButton.forceActiveFocus(Qt.TabFocusReason)
            event.accepted = true
            return
        }
        event.accepted = screen.handleKey(event.key, event.modifiers, event.isAutoRepeat, true)
    }
    Keys.onReleased: (event) => { event.accepted = screen.handleKey(event.key, event.modifiers, event.isAutoRepeat, false) }

    // Hidden controls take no focus: whatever had it hands it back to the screen, whose keys then show
    // the controls again, pause and seek.
    onControlsVisibleChanged: if (!controlsVisible && !root.activeFocus) root.forceActiveFocus()

    // 1. Video, in a pan-and-zoom view.
    Item {
        id: viewport
        anchors.fill: parent
        clip: true

        Item {
            id: zoomable
            width: viewport.width
            height: viewport.height

            Item {
                id: box
                readonly property real ratio: screen.boxAspectRatio
                anchors.centerIn: parent
                width: ratio > 0 ? Math.min(parent.width, parent.height * ratio) : parent.width
                height: ratio > 0 ? width / ratio : parent.height
                MpvVideoItem {
                    anchors.fill: parent
                    player: screen.engine
                }
            }

            PinchHandler {
                target: zoomable
                minimumScale: 1.0
                maximumScale: 4.0
                onScaleChanged: if (root.controller) root.controller.updateZoom(zoomable.scale, zoomable.scale)
            }
            WheelHandler {
                target: zoomable
                property: "scale"
                acceptedModifiers: Qt.ControlModifier
                onWheel: {
                    zoomable.scale = Math.max(1.0, Math.min(4.0, zoomable.scale))
                    if (root.controller) root.controller.updateZoom(zoomable.scale, zoomable.scale)
                }
            }
        }

        // Taps and drags anywhere on the picture.
        TapHandler {
            onSingleTapped: if (root.controller) root.controller.toggleControls()
            onDoubleTapped: (point) => {
                if (root.controller) root.controller.handleDoubleTapSeek(root.isLive, root.width, point.position.x)
            }
        }
        DragHandler {
            target: null
            acceptedModifiers: Qt.NoModifier
            onActiveChanged: if (active && root.controller) root.controller.showControls()
        }
        HoverHandler {
            id: videoHover
            objectName: "videoHover"
        }
    }
    // A move of the mouse over the player shows hidden controls and starts their hide delay, as any use
    // does. Shown ones are left to their own hover rule (a pointer resting on them keeps them up), which a
    // restart from here would undo. Only a real move counts, and the first one already does: the scene
    // also hands the pointer to the picture where it stands still (the controls hiding under it, a sheet
    // or the cast picker closing over it), and taking that for a move would bring them straight back.
    // Over an open popup the hovers below are off, so moves there show nothing.
    PointerMotion {
        window: root.Window.window
        onMoved: {
            if (!root.controller || root.controlsVisible) return
            if (!videoHover.hovered && !controlsLayer.pointerOver && !topBarHover.hovered) return
            root.controller.showControls()
            if (controlsLayer.pointerOver) root.controller.cancelHideTimer()
        }
    }
    Connections {
        target: root.controller
        function onZoomResetRequested() { zoomable.scale = 1.0; zoomable.x = 0; zoomable.y = 0 }
    }

    // 2. Buffer health.
    BufferHealthBar {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        level: screen.healthLevel
        controlsVisible: root.controlsVisible
        z: 2
    }

    // 3. Stream information.
    StreamInfoOverlay {
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 8
        anchors.topMargin: topBar.height + 8
        screen: screen
        opacity: root.controlsVisible ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 200 } }
    }

    // 4. Double-tap indicator.
    Row {
        objectName: "doubleTapIndicator"
        readonly property bool forward: root.controller ? root.controller.doubleTapForward : true
        visible: opacity > 0
        opacity: root.controller ? root.controller.doubleTapOpacity : 0
        anchors.verticalCenter: parent.verticalCenter
        x: forward ? parent.width - width - 48 : 48
        spacing: 6
        layoutDirection: forward ? Qt.RightToLeft : Qt.LeftToRight
        MaterialIcon { name: parent.forward ? "fast_forward" : "fast_rewind"; size: 36; color: "white" }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: parent.forward ? "+10s" : "-10s"
            color: "white"
            font.pixelSize: 20
            font.weight: Font.DemiBold
        }
    }

    // 5. Top bar.
    Rectangle {
        id: topBar
        objectName: "playerTopBar"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: 56
        enabled: root.controlsVisible
        opacity: root.controlsVisible ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 200 } }
        gradient: Gradient {
            GradientStop { position: 0.0; color: Qt.rgba(0, 0, 0, 0.8) }
            GradientStop { position: 1.0; color: "transparent" }
        }
        // Above the bar's buttons, which would keep the hover to themselves; it takes no clicks.
        Item {
            anchors.fill: parent
            z: 1
            HoverHandler { id: topBarHover }
        }
        Row {
            anchors.left: parent.left
            anchors.right: sleepChip.left
            anchors.verticalCenter: parent.verticalCenter
            anchors.leftMargin: 8
            anchors.rightMargin: 8
            spacing: 8
            TvFocusIconButton {
                id: backButton
                objectName: "playerBack"
                anchors.verticalCenter: parent.verticalCenter
                iconName: "arrow_back"
                iconColor: "white"
                tooltip: S.back
                onClicked: AppRouter.pop()
            }
            Rectangle {
                id: liveBadge
                objectName: "liveBadge"
                visible: root.isLive
                anchors.verticalCenter: parent.verticalCenter
                width: liveText.implicitWidth + 12
                height: 22
                radius: 4
                color: "#E53935"
                Text {
                    id: liveText
                    anchors.centerIn: parent
                    text: "● LIVE"
                    color: "white"
                    font.pixelSize: 11
                    font.weight: Font.Bold
                }
            }
            Text {
                objectName: "playerTitle"
                horizontalAlignment: Text.AlignLeft
                anchors.verticalCenter: parent.verticalCenter
                // From the siblings' widths, not from x: a right-to-left row places by width, so x would loop.
                width: Math.max(0, parent.width - backButton.width - parent.spacing
                                   - (liveBadge.visible ? liveBadge.width + parent.spacing : 0))
                text: root.args ? root.args.title : ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: "white"
                font.pixelSize: 17
                font.weight: Font.DemiBold
            }
        }
        Row {
            id: sleepChip
            objectName: "sleepTimerChip"
            readonly property var timer: PlayerServices.sleepTimer
            visible: timer !== null && timer.active
            anchors.right: parent.right
            anchors.rightMargin: visible ? 16 : 0
            anchors.verticalCenter: parent.verticalCenter
            width: visible ? implicitWidth : 0
            spacing: 4
            MaterialIcon { name: "bedtime"; size: 16; color: "#FF8B5CF6"; anchors.verticalCenter: parent.verticalCenter }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: sleepChip.timer ? sleepChip.timer.remainingFormatted : ""
                color: "white"
                font.pixelSize: 13
            }
        }
    }

    // 6. Guide strip of a live channel.
    Loader {
        objectName: "playerGuideStrip"
        active: root.isLive && root.channelId !== undefined
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: root.controlsVisible ? Math.max(72, controlsLayer.height) : 72
        width: Math.min(parent.width - 32, 720)
        opacity: root.controlsVisible ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 200 } }
        // qmllint disable unqualified
        sourceComponent: EpgTimeline {
            width: parent ? parent.width : 0
            channelId: root.channelId !== undefined ? root.channelId : ""
        }
        // qmllint enable unqualified
    }

    // 7. Controls.
    PlayerControls {
        id: controlsLayer
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        screen: screen
        controller: root.controller
        isLive: root.isLive
        streamUrl: root.args ? root.args.streamUrl : ""
        sheetContext: root
        enabled: root.controlsVisible
        opacity: root.controlsVisible ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 200 } }
    }

    // 8. Fit label, 9. speed label.
    Rectangle {
        objectName: "fitLabel"
        anchors.centerIn: parent
        opacity: root.controller ? root.controller.fitLabelOpacity : 0
        Behavior on opacity { NumberAnimation { duration: 300 } }
        visible: opacity > 0
        width: fitText.implicitWidth + 32
        height: fitText.implicitHeight + 16
        radius: 10
        color: Qt.rgba(0, 0, 0, 0.7)
        Text {
            id: fitText
            anchors.centerIn: parent
            text: root.controller ? root.controller.fitLabel : ""
            color: "white"
            font.pixelSize: 20
            font.weight: Font.DemiBold
        }
    }
    Rectangle {
        id: speedLabel
        objectName: "speedLabel"
        readonly property real speed: root.controller ? root.controller.currentSpeed : 1.0
        anchors.centerIn: parent
        opacity: root.controller ? root.controller.speedLabelOpacity : 0
        Behavior on opacity { NumberAnimation { duration: 300 } }
        visible: opacity > 0
        width: speedRow.implicitWidth + 32
        height: speedRow.implicitHeight + 16
        radius: 10
        color: Qt.rgba(0, 0, 0, 0.7)
        Row {
            id: speedRow
            anchors.centerIn: parent
            spacing: 6
            MaterialIcon {
                name: speedLabel.speed > 1.0 ? "fast_forward" : "speed"
                size: 22
                color: speedLabel.speed > 1.0 ? "#4A9EFF" : "white"
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                text: speedLabel.speed.toFixed(1) + "x"
                color: speedLabel.speed > 1.0 ? "#4A9EFF" : "white"
                font.pixelSize: 20
                font.weight: Font.DemiBold
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }

    // 10. Reset-zoom chip.
    Button {
        objectName: "resetZoomChip"
        visible: root.controller !== null && root.controller.isZoomed
        x: 16
        y: 60
        enabled: root.controlsVisible
        opacity: root.controlsVisible ? 1 : 0
        onClicked: root.controller.resetZoom()
        contentItem: Row {
            spacing: 4
            MaterialIcon { name: "zoom_out_map"; size: 16; color: "white"; anchors.verticalCenter: parent.verticalCenter }
            Text { text: "1x"; color: "white"; font.pixelSize: 13; anchors.verticalCenter: parent.verticalCenter }
        }
        background: Rectangle { radius: 14; color: Qt.rgba(0, 0, 0, 0.7); implicitHeight: 28 }
    }

    // 11. Next-up card.
    Loader {
        objectName: "nextUpLayer"
        active: screen.nextUpShown && !(root.controller && root.controller.showAutoplayOverlay)
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 24
        anchors.bottomMargin: 24 + (root.controlsVisible ? controlsLayer.height : 0)
        width: Math.min(340, root.width - 32)
        // qmllint disable unqualified
        sourceComponent: NextUpOverlay {
            width: parent ? parent.width : 340
            title: screen.nextUpTitle
            countdown: screen.nextUpCountdown
            onPlayNext: screen.playNextNow()
            onCancel: screen.cancelNextUp()
        }
        // qmllint enable unqualified
    }

    // 12. Autoplay card.
    Rectangle {
        objectName: "autoplayCard"
        visible: root.controller !== null && root.controller.showAutoplayOverlay
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 80
        width: Math.min(parent.width - 32, autoplayColumn.implicitWidth + 40)
        height: autoplayColumn.implicitHeight + 32
        radius: 14
        color: Qt.rgba(0, 0, 0, 0.85)
        border.width: 1
        border.color: AppColors.primary
        Column {
            id: autoplayColumn
            anchors.centerIn: parent
            width: parent.width - 40
            spacing: 10
            Row {
                width: parent.width
                spacing: 8
                MaterialIcon { id: skipIcon; name: "skip_next"; size: 22; color: AppColors.primary }
                Text {
                    horizontalAlignment: Text.AlignLeft
                    width: parent.width - skipIcon.width - 8
                    text: root.controller ? S.autoplayNextEpisode(root.controller.getNextEpisodeTitle()) : ""
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: "white"
                    font.pixelSize: 15
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
            Text {
                text: root.controller ? S.autoplayCountdown(root.controller.autoplayCountdown) : ""
                color: Qt.rgba(1, 1, 1, 0.75)
                font.pixelSize: 13
            }
            Row {
                spacing: 8
                Button {
                    id: autoplayCancel
                    objectName: "autoplayCancel"
                    text: S.cancel
                    flat: true
                    onClicked: root.controller.cancelAutoplay()
                    contentItem: Text { text: S.cancel; color: "white"; font.pixelSize: 14; verticalAlignment: Text.AlignVCenter }
                    background: Rectangle { radius: 8; color: autoplayCancel.down ? Qt.rgba(1, 1, 1, 0.12) : "transparent"; implicitHeight: 36 }
                }
                Button {
                    objectName: "autoplayPlayNow"
                    onClicked: root.controller.playNextEpisode()
                    contentItem: Row {
                        spacing: 6
                        MaterialIcon { name: "play_arrow"; size: 18; color: "white"; anchors.verticalCenter: parent.verticalCenter }
                        Text { text: S.playNow; color: "white"; font.pixelSize: 14; anchors.verticalCenter: parent.verticalCenter }
                    }
                    background: Rectangle { radius: 8; color: AppColors.primary; implicitHeight: 36 }
                }
            }
        }
    }

    // 13. Poster while playback starts.
    Image {
        objectName: "posterOverlay"
        anchors.fill: parent
        source: root.args && root.args.heroTag && root.args.posterUrl ? root.args.posterUrl : ""
        fillMode: Image.PreserveAspectFit
        visible: opacity > 0
        opacity: screen.posterVisible ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 400 } }
        asynchronous: true
    }

    // 14. Buffering spinner, or the error view once every form of the stream failed. Until the file shows
    // its first picture the screen also says it is loading, and, each time the player gave up waiting for
    // 15 s and opened the stream again, that it did.
    BusyIndicator {
        id: bufferingSpinner
        objectName: "bufferingSpinner"
        anchors.centerIn: parent
        running: (screen.buffering || screen.loading) && !screen.failed
        visible: running
        palette.dark: AppColors.primary
    }
    Text {
        objectName: "loadingText"
        visible: bufferingSpinner.running && (screen.loading || screen.stalledReopens > 0)
        anchors.top: bufferingSpinner.bottom
        anchors.topMargin: 12
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(implicitWidth, parent.width - 32)
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        textFormat: Text.PlainText
        text: screen.stalledReopens > 0 ? S.streamReopened(screen.stalledReopens) : S.streamLoading
        color: "white"
        style: Text.Outline
        styleColor: Qt.rgba(0, 0, 0, 0.6)
        font.family: AppTextStyles.bodyMedium.font.family
        font.pixelSize: 14
    }
    // The card leaves the top bar and the controls reachable, so the screen can still be left by mouse.
    Item {
        objectName: "playerError"
        visible: screen.failed
        anchors.fill: parent
        Rectangle {
            anchors.centerIn: parent
            width: Math.min(parent.width - 32, 520)
            height: errorView.implicitHeight + errorBack.height + 12 + 48
            radius: 16
            color: AppColors.surface
            ErrorView {
                id: errorView
                anchors.fill: parent
                anchors.margins: 24
                anchors.bottomMargin: 24 + errorBack.height + 12
                message: screen.errorText
                retry: function () { screen.retry() }
            }
            // The card's own way out, whether or not the controls are up.
            Button {
                id: errorBack
                objectName: "playerErrorBack"
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 24
                flat: true
                text: S.back
                onClicked: AppRouter.pop()
            }
        }
    }
}
