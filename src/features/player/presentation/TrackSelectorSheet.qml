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
            objectName: "audioChip" + index
            y: 4
            text: modelData.label
            selected: modelData.selected
            onClicked: { tracks.chooseAudio(modelData.id); sheet.close() }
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
        model: [{ id: "no", label: S.subtitleNone, selected: tracks.subtitlesOff, none: true }].concat(tracks.subtitleTracks)
        delegate: PlayerChoiceChip {
            objectName: modelData.none ? "subtitleNoneChip" : "subtitleChip" + (index - 1)
            y: 4
            text: modelData.label
            selected: modelData.selected
            onClicked: { tracks.chooseSubtitle(modelData.id); sheet.close() }
        }
    }
}
