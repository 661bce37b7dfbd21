pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Korvalune

// The audio and subtitle tracks of the stream being played, read once at opening; a choice goes to the
// player at once and closes the sheet. Track titles come from the stream and are drawn as plain text.
PlayerBottomSheet {
    id: sheet
    objectName: "trackSelectorSheet"

    property var player: null
    readonly property alias model: tracks

    TrackSelectorModel {
        id: tracks
        player: sheet.player
        Component.onCompleted: refresh()
    }

    component Title: Text {
        color: AppColors.textPrimary
        font.pixelSize: 16
        font.weight: Font.DemiBold
    }

    component ChipRow: ListView {
        width: parent ? parent.width : 0
        height: 44
        orientation: ListView.Horizontal
        spacing: 8
        clip: true
        keyNavigationEnabled: false
    }

    Title { text: S.audioTracks }
    ChipRow {
        objectName: "audioRow"
        visible: tracks.hasAlternativeAudio
        model: tracks.audioTracks
        delegate: PlayerChoiceChip {
            required property int index
            required property string trackId
            required property string label
            required selected
            objectName: "audioChip" + index
            y: 4
            text: label
            onClicked: { tracks.chooseAudio(trackId); sheet.close() }
        }
    }
    Text {
        objectName: "noAlternativeTrack"
        visible: !tracks.hasAlternativeAudio
        text: S.noAlternativeTrack
        color: AppColors.textSecondary
        font.pixelSize: 14
    }

    Title { text: S.subtitlesTracks }
    ChipRow {
        objectName: "subtitleRow"
        model: tracks.subtitleTracks
        delegate: PlayerChoiceChip {
            required property int index
            required property string trackId
            required property string label
            required property bool none
            required selected
            objectName: none ? "subtitleNoneChip" : "subtitleChip" + (index - 1)
            y: 4
            text: none ? S.subtitleNone : label
            onClicked: { tracks.chooseSubtitle(trackId); sheet.close() }
        }
    }
}
