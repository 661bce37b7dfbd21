import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvalune

// A loaded movie: its cover, facts, TMDB score and cast, the user's thumbs, play and trailer, synopsis.
Item {
    id: content
    objectName: "vodDetailContent"
    property VodDetailController controller
    // The item is a C++ value type the module does not describe to the linter.
    // qmllint disable type
    readonly property var item: controller ? controller.item : ({})
    // qmllint enable type
    readonly property bool spoilerHidden: SpoilerGuard.isEnabled() && (item.plot || "") !== ""
    readonly property alias resumeDialog: resumeDialog
    readonly property alias flickable: flick

    function blend(base, towards, amount) {
        return Qt.rgba(base.r + (towards.r - base.r) * amount, base.g + (towards.g - base.g) * amount,
                       base.b + (towards.b - base.b) * amount, 1)
    }

    PosterPalette {
        id: palette
        source: content.item.coverUrl || ""
    }

    Connections {
        target: content.controller
        function onAskRestart() { resumeDialog.open() }
    }
    // The page opens on "Regarder": the rating thumbs come before it in the focus chain, and a Return
    // there would rate the film instead of playing it.
    Component.onCompleted: playButton.forceActiveFocus()

    Flickable {
        id: flick
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.height + 32
        boundsBehavior: Flickable.DragOverBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: column
            width: flick.width
            spacing: 0

            DetailHeader {
                objectName: "vodDetailHeader"
                width: parent.width
                height: 300
                coverUrl: content.item.coverUrl || ""
                heroTag: coverUrl !== "" ? "poster_" + content.item.id : ""
                baseColor: palette.hasColor ? content.blend(AppColors.background, palette.color, 0.35)
                                            : AppColors.background
                overscroll: Math.max(0, -flick.contentY)
            }

            Column {
                x: 16
                width: parent.width - 32
                spacing: 12

                Text {
                    objectName: "vodDetailTitle"
                    horizontalAlignment: Text.AlignLeft
                    width: parent.width
                    text: content.item.name || ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: 3
                    elide: Text.ElideRight
                    color: AppColors.textPrimary
                    font.family: AppTextStyles.titleLarge.family
                    font.pixelSize: 22
                    font.weight: Font.Bold
                }
                Flow {
                    width: parent.width
                    spacing: 12
                    MetaChip { visible: label !== ""; icon: "calendar_today"; label: content.item.year || "" }
                    MetaChip { visible: label !== ""; icon: "schedule"; label: content.item.duration || "" }
                    MetaChip { visible: label !== ""; icon: "star"; label: content.item.rating || ""; tint: "#FFC107" }
                    MetaChip { visible: label !== ""; icon: "category"; label: content.item.genre || "" }
                }
                TmdbScoreRow {
                    objectName: "vodTmdbRow"
                    score: content.controller ? content.controller.tmdbScore : ""
                    votes: content.controller ? content.controller.tmdbVotes : ""
                }
                UserRatingThumbs {
                    width: Math.min(parent.width, 480)
                    contentId: content.item.id || ""
                    contentType: "vod"
                }
                RowLayout {
                    width: parent.width
                    spacing: 12
                    Button {
                        id: playButton
                        objectName: "vodPlay"
                        Layout.fillWidth: true
                        Layout.preferredHeight: 48
                        focus: true
                        text: S.watch
                        onClicked: content.controller.play()
                        contentItem: Item {
                            implicitHeight: 48
                            Row {
                                spacing: 8
                                anchors.centerIn: parent
                                MaterialIcon { anchors.verticalCenter: parent.verticalCenter; name: "play_arrow"; size: 22; color: "white" }
                                Text {
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: S.watch
                                    color: "white"
                                    font.family: AppTextStyles.bodyMedium.family
                                    font.pixelSize: 15
                                    font.weight: Font.DemiBold
                                }
                            }
                        }
                        background: Rectangle {
                            radius: 12
                            color: palette.hasColor ? content.blend(AppColors.primary, palette.color, 0.4) : AppColors.primary
                            opacity: playButton.down ? 0.8 : 1
                        }
                    }
                    TrailerButton {
                        objectName: "vodTrailer"
                        query: content.item.name || ""
                    }
                }
                Column {
                    objectName: "vodSynopsis"
                    width: parent.width
                    spacing: 8
                    visible: (content.item.plot || "") !== ""
                    Text {
                        objectName: "vodSynopsisTitle"
                        horizontalAlignment: Text.AlignLeft
                        width: parent.width
                        text: S.synopsis
                        color: AppColors.textPrimary
                        font.family: AppTextStyles.titleMedium.family
                        font.pixelSize: 16
                        font.weight: Font.DemiBold
                    }
                    Text {
                        objectName: "vodPlot"
                        horizontalAlignment: Text.AlignLeft
                        visible: !content.spoilerHidden
                        width: parent.width
                        text: content.item.plot || ""
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: AppColors.textSecondary
                        font.family: AppTextStyles.bodyMedium.family
                        font.pixelSize: 14
                        lineHeight: 1.4
                    }
                    Rectangle {
                        objectName: "vodSpoilerNotice"
                        visible: content.spoilerHidden
                        width: parent.width
                        height: 44
                        radius: 8
                        color: AppColors.surfaceVariant
                        Row {
                            anchors.left: parent.left
                            anchors.leftMargin: 12
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 8
                            MaterialIcon { anchors.verticalCenter: parent.verticalCenter; name: "visibility_off"; size: 18; color: AppColors.textSecondary }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: S.spoilerHidden
                                color: AppColors.textSecondary
                                font.family: AppTextStyles.bodyMedium.family
                                font.pixelSize: 13
                            }
                        }
                    }
                }
                DetailInfoRow {
                    width: parent.width
                    visible: value !== ""
                    label: "Réalisateur"
                    value: content.item.director || ""
                }
                DetailInfoRow {
                    width: parent.width
                    visible: value !== ""
                    label: S.casting
                    value: content.item.cast || ""
                }
                CastStrip {
                    objectName: "vodCast"
                    width: parent.width
                    members: content.controller ? content.controller.cast : null
                    onOpen: (id, name) => content.controller.openActor(id, name)
                }
                Text {
                    objectName: "tmdbCredit"
                    width: parent.width
                    visible: !!content.controller && content.controller.showsTmdbCredit
                    horizontalAlignment: Text.AlignHCenter
                    text: S.tmdbAttribution
                    color: AppColors.withAlpha(AppColors.textSecondary, 0.5)
                    font.family: AppTextStyles.bodySmall.family
                    font.pixelSize: 11
                }
            }
        }
    }

    SnapToTop { objectName: "vodSnap"; flickable: flick }

    DetailTopBar {
        width: parent.width
        title: content.item.name || ""
        collapse: Math.min(1, Math.max(0, (flick.contentY - 200) / 44))
    }

    Dialog {
        id: resumeDialog
        objectName: "vodResumeDialog"
        anchors.centerIn: parent
        modal: true
        width: Math.min(parent.width - 48, 420)
        title: S.fromBeginning + " ?"
        // The texts' sizes follow the dialog's fixed width, never the other way round: the style's own
        // eliding title, asked its size while a narrowing page lays the closed dialog out for the first
        // time, changed it within that same question.
        header: Item {
            implicitHeight: heading.implicitHeight
            Label {
                id: heading
                horizontalAlignment: Text.AlignLeft
                width: parent.width
                text: resumeDialog.title
                elide: Label.ElideRight
                padding: 24
                bottomPadding: 0
                font.bold: true
                font.pixelSize: 16
            }
        }
        contentItem: Item {
            implicitHeight: question.implicitHeight
            Text {
                id: question
                horizontalAlignment: Text.AlignLeft
                width: parent.width
                text: S.alreadyWatchedMovie
                wrapMode: Text.Wrap
                color: AppColors.textPrimary
                font.family: AppTextStyles.bodyMedium.family
                font.pixelSize: 14
            }
        }
        footer: DialogButtonBox {
            Button {
                objectName: "vodRestart"
                text: S.fromBeginning
                flat: true
                onClicked: { resumeDialog.close(); content.controller.restart() }
            }
            Button {
                objectName: "vodResume"
                text: S.resume
                highlighted: true
                onClicked: { resumeDialog.close(); content.controller.resume() }
            }
        }
    }
}
