pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import Korvalune

// Who is watching: one avatar tile per viewer of the signed-in provider profile and, under six, a
// tile to add one. Choosing a viewer opens the home screen; the editor and the genre picker open
// over this page and come back to it.
Rectangle {
    id: screen
    objectName: "subProfilePickerScreen"
    color: AppColors.background

    property var profileId: 0
    readonly property alias controller: controller
    readonly property alias pages: stack
    property bool addEditorOpen: false

    // Opens the editor for a viewer (an id from the list) or, with -1, for a new one; `done` gets the result.
    function openEditor(subProfileId, done) {
        const profile = subProfileId >= 0 ? controller.subProfile(subProfileId) : undefined
        const editor = stack.push(editorComponent, { profileId: controller.profileId, profile: profile })
        editor.closed.connect(function(result) {
            stack.pop()
            if (done) done(result)
        })
        return editor
    }
    function editViewer(subProfileId) {
        openEditor(subProfileId, function(result) { if (result) controller.reload() })
    }
    function addViewer() {
        if (addEditorOpen) return
        addEditorOpen = true
        openEditor(-1, function(result) {
            addEditorOpen = false
            if (result) controller.reload()
        })
    }

    SubProfilePickerController {
        id: controller
        profileId: screen.profileId
        onNavigate: (location) => AppRouter.go(location)
    }

    SubProfileBackHandler {
        enabled: stack.depth > 1
        // Above the list sits the editor or, over it, the genre picker; each handles its own back.
        onBackRequested: {
            const editor = stack.currentItem as SubProfileEditorScreen
            const genres = stack.currentItem as GenrePickerScreen
            if (editor) editor.back()
            else if (genres) genres.back()
        }
    }

    StackView {
        id: stack
        objectName: "subProfilePages"
        anchors.fill: parent
        initialItem: pickerPage
    }

    Component {
        id: editorComponent
        SubProfileEditorScreen {}
    }

    Component {
        id: pickerPage
        Item {
            Text {
                objectName: "pickerError"
                visible: controller.status === SubProfilePickerController.Error
                anchors.centerIn: parent
                width: Math.min(parent.width - 64, 560)
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: controller.errorMessage
                textFormat: Text.PlainText
                color: "#FF5C5C"
                font.family: AppTextStyles.bodyMedium.family
                font.pixelSize: 14
            }
            ShimmerListLoader {
                objectName: "pickerLoading"
                visible: controller.status === SubProfilePickerController.Loading || controller.status === SubProfilePickerController.Switched
                anchors.fill: parent
                anchors.margins: 32
            }
            Flickable {
                id: scroller
                visible: controller.status === SubProfilePickerController.Loaded
                anchors.fill: parent
                contentWidth: width
                contentHeight: Math.max(height, grid.implicitHeight + 96)
                boundsBehavior: Flickable.StopAtBounds
                clip: true
                ScrollBar.vertical: ScrollBar {}

                Column {
                    id: grid
                    objectName: "pickerGrid"
                    x: 32
                    width: scroller.width - 64
                    y: Math.max(48, (scroller.height - implicitHeight) / 2)
                    spacing: 16

                    MaterialIcon {
                        anchors.horizontalCenter: parent.horizontalCenter
                        name: "tv"
                        size: 48
                        color: "#4A9EFF"
                    }
                    Text {
                        objectName: "pickerTitle"
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        text: S.whoIsWatching
                        font.family: AppTextStyles.titleLarge.family
                        font.pixelSize: 28
                        font.bold: true
                        color: AppColors.textPrimary
                    }
                    Item { width: 1; height: 16 }
                    Flow {
                        id: tiles
                        objectName: "pickerTiles"
                        readonly property int tileCount: controller.profiles.count + (controller.showAddTile ? 1 : 0)
                        readonly property int perRow: Math.max(1, Math.floor((grid.width + 24) / 124))
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: Math.min(tileCount, perRow) * 124 - 24
                        spacing: 24

                        Repeater {
                            model: controller.profiles
                            delegate: profileTile
                        }
                        FocusableCard {
                            id: addTile
                            objectName: "pickerAddTile"
                            visible: controller.showAddTile
                            width: 100
                            height: addColumn.implicitHeight
                            radius: 16
                            onActivated: screen.addViewer()
                            Column {
                                id: addColumn
                                width: parent.width
                                topPadding: 6
                                bottomPadding: 10
                                spacing: 8
                                Rectangle {
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    width: 80
                                    height: 80
                                    radius: 40
                                    color: "transparent"
                                    border.width: 2
                                    border.color: Qt.rgba(AppColors.textSecondary.r, AppColors.textSecondary.g,
                                                          AppColors.textSecondary.b, 0.3)
                                    MaterialIcon {
                                        anchors.centerIn: parent
                                        name: "add"
                                        size: 36
                                        color: AppColors.textSecondary
                                    }
                                }
                                Text {
                                    width: parent.width
                                    horizontalAlignment: Text.AlignHCenter
                                    elide: Text.ElideRight
                                    text: S.addLabel
                                    font.family: AppTextStyles.bodyMedium.family
                                    font.pixelSize: 14
                                    color: AppColors.textSecondary
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    // A viewer's tile: a click or the select keys on it choose the viewer; its menu button is the
    // next control in reading order.
    Component {
        id: profileTile
        FocusableCard {
            id: tile
            required property var subProfileId
            required property string name
            required property bool isChild
            required property bool isActive
            required property color accent
            required property var avatar
            objectName: "pickerTile_" + subProfileId
            width: 100
            height: tileColumn.implicitHeight
            radius: 16
            onActivated: controller.choose(tile.subProfileId)

            // Room inside the card's edge: its focus ring is drawn over that edge, and would cross the name.
            Column {
                id: tileColumn
                width: parent.width
                topPadding: 6
                bottomPadding: 10
                spacing: 8
                Item {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 80
                    height: 80
                    SubProfileAvatar {
                        objectName: "tileAvatar"
                        anchors.fill: parent
                        size: 80
                        emojiSize: 36
                        emoji: tile.avatar.emoji
                        colors: tile.avatar.colors
                        ringWidth: tile.isActive ? 3 : 0
                        ringColor: tile.accent
                    }
                    Rectangle {
                        objectName: "tileChildBadge"
                        visible: tile.isChild
                        width: 24
                        height: 24
                        radius: 12
                        anchors.right: parent.right
                        anchors.bottom: parent.bottom
                        color: "#8B5CF6"
                        MaterialIcon { anchors.centerIn: parent; name: "child_care"; size: 16; color: "white" }
                    }
                    T.AbstractButton {
                        id: menuButton
                        objectName: "tileMenuButton"
                        width: 28
                        height: 28
                        x: parent.width - width + 4
                        y: -4
                        focusPolicy: Qt.StrongFocus
                        background: Rectangle {
                            radius: 14
                            color: menuButton.down ? AppColors.withAlpha(AppColors.accent, 0.35) : AppColors.surfaceVariant
                        }
                        contentItem: Item {
                            MaterialIcon { anchors.centerIn: parent; name: "more_horiz"; size: 18; color: AppColors.textPrimary }
                        }
                        onClicked: tileMenu.openFor({ id: tile.subProfileId, name: tile.name, accent: tile.accent, avatar: tile.avatar })
                    }
                }
                Text {
                    objectName: "tileName"
                    width: parent.width
                    leftPadding: 8
                    rightPadding: 8
                    horizontalAlignment: Text.AlignHCenter
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    text: tile.name
                    textFormat: Text.PlainText
                    font.family: AppTextStyles.bodyMedium.family
                    font.pixelSize: 14
                    font.weight: tile.isActive ? Font.DemiBold : Font.Normal
                    color: AppColors.textPrimary
                }
            }
        }
    }

    // The tile menu, from the bottom edge.
    Popup {
        id: tileMenu
        objectName: "pickerTileMenu"
        property var viewer: ({})
        function openFor(entry) { viewer = entry; open() }
        parent: Overlay.overlay
        modal: true
        width: parent ? parent.width : 0
        x: 0
        y: parent ? parent.height - height : 0
        padding: 0
        background: Rectangle {
            color: AppColors.surface
            radius: 16
            Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 16; color: AppColors.surface }
        }
        contentItem: Column {
            width: tileMenu.width
            topPadding: 8
            bottomPadding: 16
            Row {
                leftPadding: 16
                spacing: 12
                height: 56
                Text {
                    // The preset's icon; its emoji where the icon font is not installed.
                    readonly property bool iconFont: Array.from(Qt.fontFamilies()).indexOf("Font Awesome 6 Free") >= 0
                    anchors.verticalCenter: parent.verticalCenter
                    text: !tileMenu.viewer.avatar ? "" : iconFont ? tileMenu.viewer.avatar.glyph : tileMenu.viewer.avatar.emoji
                    font.family: iconFont ? "Font Awesome 6 Free" : "Noto Color Emoji"
                    font.weight: tileMenu.viewer.avatar && tileMenu.viewer.avatar.glyphRegular ? Font.Normal : Font.Black
                    font.pixelSize: 24
                    color: tileMenu.viewer.accent || "#4A9EFF"
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: tileMenu.viewer.name || ""
                    textFormat: Text.PlainText
                    font.family: AppTextStyles.titleMedium.family
                    font.pixelSize: 18
                    font.weight: Font.DemiBold
                    color: AppColors.textPrimary
                }
            }
            Rectangle { width: parent.width; height: 1; color: Qt.rgba(0.5, 0.5, 0.5, 0.25) }
            ItemDelegate {
                objectName: "menuEdit"
                focusPolicy: Qt.StrongFocus
                width: parent.width
                icon.source: ""
                contentItem: RowLayout {
                    spacing: 16
                    MaterialIcon { name: "edit"; color: AppColors.textPrimary }
                    Column {
                        Layout.fillWidth: true
                        Text { font.family: AppTextStyles.bodyMedium.family; text: S.editProfile; color: AppColors.textPrimary; font.pixelSize: 15 }
                        Text { font.family: AppTextStyles.bodyMedium.family; text: S.editProfileSubtitle; color: AppColors.textSecondary; font.pixelSize: 12 }
                    }
                }
                onClicked: { const id = tileMenu.viewer.id; tileMenu.close(); screen.editViewer(id) }
            }
            ItemDelegate {
                objectName: "menuAvatar"
                focusPolicy: Qt.StrongFocus
                width: parent.width
                contentItem: RowLayout {
                    spacing: 16
                    MaterialIcon { name: "face"; color: AppColors.textPrimary }
                    Text { font.family: AppTextStyles.bodyMedium.family; Layout.fillWidth: true; text: S.changeAvatar; color: AppColors.textPrimary; font.pixelSize: 15 }
                }
                onClicked: { const id = tileMenu.viewer.id; tileMenu.close(); screen.editViewer(id) }
            }
            ItemDelegate {
                objectName: "menuDelete"
                focusPolicy: Qt.StrongFocus
                width: parent.width
                contentItem: RowLayout {
                    spacing: 16
                    MaterialIcon { name: "delete"; color: "#FF5C5C" }
                    Text { font.family: AppTextStyles.bodyMedium.family; Layout.fillWidth: true; text: S.delete; color: "#FF5C5C"; font.pixelSize: 15 }
                }
                onClicked: { const v = tileMenu.viewer; tileMenu.close(); deleteDialog.openFor(v) }
            }
        }
    }

    Dialog {
        id: deleteDialog
        objectName: "pickerDeleteDialog"
        property var viewer: ({})
        function openFor(entry) { viewer = entry; open() }
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(parent ? parent.width - 48 : 400, 420)
        modal: true
        title: S.deleteThisProfile
        onOpened: cancelButton.forceActiveFocus()
        contentItem: Text {
            font.family: AppTextStyles.bodyMedium.family
            text: S.deleteProfileIrreversible(deleteDialog.viewer.name || "")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: AppColors.textPrimary
            font.pixelSize: 14
        }
        footer: DialogButtonBox {
            Button {
                id: cancelButton
                objectName: "deleteCancel"
                flat: true
                text: S.cancel
                font.capitalization: Font.MixedCase
                onClicked: deleteDialog.close()
            }
            Button {
                id: deleteConfirm
                objectName: "deleteConfirm"
                flat: true
                text: S.delete
                contentItem: Text {
                    text: deleteConfirm.text
                    font.family: AppTextStyles.bodyMedium.family
                    font.pixelSize: 14
                    font.weight: Font.Medium
                    color: "#FF5C5C"
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                onClicked: {
                    const id = deleteDialog.viewer.id
                    deleteDialog.close()
                    controller.remove(id)
                }
            }
        }
    }
}
