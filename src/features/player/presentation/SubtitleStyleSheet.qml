pragma ComponentBehavior: Bound

import QtQuick
import Korvalune

// How subtitles look in the whole app: size, colour and background, each stored at once. After each
// stored change `styleChanged` runs (the player screen rebuilds its video view with the new look).
PlayerBottomSheet {
    id: sheet
    objectName: "subtitleStyleSheet"

    property var styleChanged: null
    readonly property alias model: style

    SubtitleStyleModel {
        id: style
        onSaved: if (sheet.styleChanged) sheet.styleChanged.call(sheet)
    }

    Row {
        spacing: 10
        MaterialIcon { name: "text_fields"; size: 22; color: AppColors.primary; anchors.verticalCenter: parent.verticalCenter }
        Text {
            text: S.subtitleSettings
            color: AppColors.textPrimary
            font.pixelSize: 18
            font.weight: Font.DemiBold
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    Rectangle {
        objectName: "subtitlePreviewBox"
        width: parent.width
        height: 72
        radius: 8
        color: "#FF202020"
        Rectangle {
            anchors.centerIn: parent
            width: preview.implicitWidth + 16
            height: preview.implicitHeight + 8
            color: style.previewBackground
            Text {
                id: preview
                objectName: "subtitlePreview"
                anchors.centerIn: parent
                text: "Subtitle Preview"
                color: style.previewColor
                font.pixelSize: style.previewSize
                font.weight: Font.Normal
                horizontalAlignment: Text.AlignHCenter
            }
        }
    }

    component Section: Column {
        id: section
        property string title
        property var labels: []
        property var swatches: null
        property int current: 0
        property string namePrefix
        signal chosen(int index)
        width: parent ? parent.width : 0
        spacing: 8
        Text { text: section.title; color: AppColors.textSecondary; font.pixelSize: 14; font.weight: Font.DemiBold }
        Flow {
            width: parent.width
            spacing: 8
            Repeater {
                model: section.labels
                PlayerChoiceChip {
                    id: chip
                    required property int index
                    required property string modelData
                    objectName: section.namePrefix + index
                    text: modelData
                    selected: index === section.current
                    hasSwatch: section.swatches !== null
                    swatch: section.swatches ? section.swatches[index] : "transparent"
                    onClicked: section.chosen(chip.index)
                }
            }
        }
    }

    Section {
        title: S.subtitleFontSize
        namePrefix: "fontSizeChip"
        labels: [S.subtitleFontSmall, S.subtitleFontMedium, S.subtitleFontLarge, S.subtitleFontExtraLarge]
        current: style.fontSizeIndex
        onChosen: (index) => style.chooseFontSize(index)
    }
    Section {
        title: S.subtitleColor
        namePrefix: "colorChip"
        labels: [S.subtitleColorWhite, S.subtitleColorYellow, S.subtitleColorGreen, S.subtitleColorCyan]
        swatches: style.colorSwatches
        current: style.colorIndex
        onChosen: (index) => style.chooseColor(index)
    }
    Section {
        title: S.subtitleBackground
        namePrefix: "backgroundChip"
        labels: [S.subtitleBgNone, S.subtitleBgSemiTransparent, S.subtitleBgSolid]
        current: style.backgroundIndex
        onChosen: (index) => style.chooseBackground(index)
    }
}
