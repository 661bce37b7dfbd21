pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import Korvalune

// Creates a viewer or edits one: name, avatar, child flag, accent colour and preferred genres.
// Closes with true after a successful save; back closes it with false.
Rectangle {
    id: screen
    objectName: "subProfileEditorScreen"
    color: AppColors.background

    property var profileId: 0
    // The SubProfile to edit; nothing to create one.
    property var profile: undefined
    readonly property alias controller: controller

    signal closed(bool result)

    function back() { closed(false) }

    function openGenres() {
        const view = screen.StackView.view
        if (!view) return
        const picker = view.push(genrePicker, { initialGenres: controller.genres, embedded: true })
        picker.finished.connect(function(genres) {
            controller.genres = genres
            view.pop()
        })
        picker.cancelled.connect(function() { view.pop() })
    }

    SubProfileEditorController {
        id: controller
        profileId: screen.profileId
        profile: screen.profile
        onSaved: screen.closed(true)
        onSaveFailed: (message) => snack.show(message)
    }

    Component {
        id: genrePicker
        GenrePickerScreen {}
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.preferredHeight: 56
            spacing: 4
            ToolButton {
                objectName: "editorBack"
                Layout.leftMargin: 4
                contentItem: MaterialIcon { name: LayoutMirroring.enabled ? "arrow_forward" : "arrow_back"; color: AppColors.textPrimary }
                onClicked: screen.back()
            }
            Text {
                objectName: "editorTitle"
                horizontalAlignment: Text.AlignLeft
                Layout.fillWidth: true
                text: controller.editing ? "Modifier le profil" : "Nouveau profil"
                elide: Text.ElideRight
                font.family: AppTextStyles.titleLarge.family
                font.pixelSize: 20
                font.weight: Font.DemiBold
                color: AppColors.textPrimary
            }
            Button {
                id: saveButton
                objectName: "editorSave"
                Layout.rightMargin: 8
                flat: true
                enabled: !controller.saving
                text: controller.saving ? "" : "Enregistrer"
                font.capitalization: Font.MixedCase
                palette.buttonText: "#4A9EFF"
                onClicked: controller.save()
                BusyIndicator {
                    objectName: "editorSaving"
                    anchors.centerIn: parent
                    width: 20
                    height: 20
                    running: controller.saving
                    visible: controller.saving
                }
            }
        }

        Flickable {
            id: scroller
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentWidth: width
            contentHeight: form.implicitHeight + 32
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            Column {
                id: form
                x: Math.max(16, (scroller.width - width) / 2)
                y: 8
                width: Math.min(scroller.width - 32, 720)
                spacing: 16

                Text {
                    objectName: "editorNameTitle"
                    horizontalAlignment: Text.AlignLeft
                    width: parent.width
                    text: S.profileName
                    font.family: AppTextStyles.bodySmall.family
                    font.pixelSize: 12
                    color: AppColors.textSecondary
                }
                TvTextField {
                    id: nameField
                    objectName: "editorName"
                    width: parent.width
                    placeholderText: S.subProfileNameHint
                    text: controller.name
                    onEdited: (value) => controller.name = value
                }

                Text {
                    objectName: "editorAvatarTitle"
                    horizontalAlignment: Text.AlignLeft
                    width: parent.width
                    text: "Avatar"
                    font.family: AppTextStyles.titleMedium.family
                    font.pixelSize: 16
                    font.weight: Font.DemiBold
                    color: AppColors.textPrimary
                }
                ListView {
                    id: avatars
                    objectName: "editorAvatars"
                    width: parent.width
                    height: 80
                    orientation: ListView.Horizontal
                    spacing: 12
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds
                    model: controller.avatars
                    // The chosen avatar is in view when the editor opens.
                    Component.onCompleted: {
                        const index = controller.avatars.findIndex(a => a.id === controller.avatarId)
                        if (index >= 0) positionViewAtIndex(index, ListView.Center)
                    }
                    delegate: T.AbstractButton {
                        id: cell
                        required property var modelData
                        readonly property bool selected: modelData.id === controller.avatarId
                        objectName: "avatar_" + modelData.id
                        width: 64
                        height: 80
                        focusPolicy: Qt.StrongFocus
                        onClicked: controller.avatarId = cell.modelData.id
                        topInset: 8
                        bottomInset: 8
                        background: SubProfileAvatar {
                            opacity: cell.down ? 0.7 : 1
                            size: 64
                            emojiSize: 28
                            emoji: cell.modelData.emoji
                            colors: cell.modelData.colors
                            filled: cell.selected
                            ringWidth: cell.selected ? 2.5 : 0
                            ringColor: controller.accent
                            glowOpacity: 0.3
                            glowRadius: 8
                            animationDuration: 200
                        }
                    }
                }

                Rectangle {
                    width: parent.width
                    height: 64
                    radius: 12
                    color: AppColors.surface
                    RowLayout {
                        anchors.fill: parent
                        anchors.leftMargin: 16
                        anchors.rightMargin: 8
                        spacing: 12
                        MaterialIcon { name: "child_care"; color: "#8B5CF6" }
                        Column {
                            Layout.fillWidth: true
                            Text {
                                horizontalAlignment: Text.AlignLeft
                                width: parent.width
                                text: "Profil enfant"
                                elide: Text.ElideRight
                                font.family: AppTextStyles.bodyLarge.family
                                font.pixelSize: 15
                                font.weight: Font.DemiBold
                                color: AppColors.textPrimary
                            }
                            Text {
                                horizontalAlignment: Text.AlignLeft
                                width: parent.width
                                text: "Filtre automatiquement le contenu adulte"
                                elide: Text.ElideRight
                                font.family: AppTextStyles.bodySmall.family
                                font.pixelSize: 12
                                color: AppColors.textSecondary
                            }
                        }
                        Switch {
                            objectName: "editorChild"
                            checked: controller.isChild
                            onToggled: controller.isChild = checked
                        }
                    }
                }

                Text {
                    objectName: "editorColorTitle"
                    horizontalAlignment: Text.AlignLeft
                    width: parent.width
                    text: "Couleur"
                    font.family: AppTextStyles.titleMedium.family
                    font.pixelSize: 16
                    font.weight: Font.DemiBold
                    color: AppColors.textPrimary
                }
                Flow {
                    width: parent.width
                    spacing: 12
                    Repeater {
                        model: controller.colorChoices
                        delegate: T.AbstractButton {
                            id: swatch
                            required property var modelData
                            required property int index
                            readonly property bool chosen: controller.colorIndex === index
                            objectName: "swatch" + index
                            width: 40
                            height: 40
                            focusPolicy: Qt.StrongFocus
                            onClicked: controller.colorIndex = swatch.index
                            background: Rectangle {
                                radius: 20
                                opacity: swatch.down ? 0.7 : 1
                                color: swatch.index === 0 ? "transparent" : swatch.modelData
                                border.width: swatch.chosen ? 2.5 : 0
                                border.color: "white"
                                Rectangle {
                                    visible: swatch.index === 0
                                    anchors.fill: parent
                                    anchors.margins: parent.border.width
                                    radius: width / 2
                                    gradient: Gradient {
                                        orientation: Gradient.Horizontal
                                        GradientStop { position: 0; color: "#4A9EFF" }
                                        GradientStop { position: 1; color: "#8B5CF6" }
                                    }
                                }
                                MaterialIcon {
                                    anchors.centerIn: parent
                                    visible: swatch.chosen
                                    name: "check"
                                    size: 20
                                    color: "white"
                                }
                            }
                        }
                    }
                }

                FocusableCard {
                    id: genresEntry
                    objectName: "editorGenres"
                    width: parent.width
                    height: 64
                    onActivated: screen.openGenres()
                    Rectangle {
                        width: genresEntry.width
                        height: genresEntry.height
                        radius: 12
                        color: AppColors.surface
                        RowLayout {
                            anchors.fill: parent
                            anchors.leftMargin: 16
                            anchors.rightMargin: 12
                            spacing: 12
                            MaterialIcon { name: "movie"; color: "#4A9EFF" }
                            Column {
                                Layout.fillWidth: true
                                Text {
                                    horizontalAlignment: Text.AlignLeft
                                    width: parent.width
                                    text: "Genres preferes"
                                    elide: Text.ElideRight
                                    font.family: AppTextStyles.bodyLarge.family
                                    font.pixelSize: 15
                                    font.weight: Font.DemiBold
                                    color: AppColors.textPrimary
                                }
                                Text {
                                    objectName: "editorGenresSubtitle"
                                    horizontalAlignment: Text.AlignLeft
                                    width: parent.width
                                    text: controller.genresSubtitle
                                    elide: Text.ElideRight
                                    font.family: AppTextStyles.bodySmall.family
                                    font.pixelSize: 12
                                    color: AppColors.textSecondary
                                }
                            }
                            MaterialIcon { name: "chevron_right"; color: AppColors.textSecondary }
                        }
                    }
                }
            }
        }
    }

    // Save errors, on the error colour, for a few seconds.
    SnackBar {
        id: snack
        objectName: "editorSnack"
    }
}
