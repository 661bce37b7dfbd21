pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import Korvalune

// The game profile: the card with avatar, frame, level and figures, the link to the shareable card,
// the display name, and the avatar and level-frame pickers unlocked by level.
Rectangle {
    id: screen
    objectName: "profileScreen"
    color: AppColors.background

    property alias page: page
    readonly property string iconFamily: "Font Awesome 6 Free"
    readonly property color violet: "#8B5CF6"

    ProfilePage { id: page }

    Component.onCompleted: {
        page.open()
        nameField.text = page.displayName
    }
    Component.onDestruction: page.close()

    component FaIcon: Text {
        property bool regular: false
        property real size: 16
        font.family: screen.iconFamily
        font.weight: regular ? Font.Normal : Font.Black
        font.pixelSize: size
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        textFormat: Text.PlainText
    }

    component SectionTitle: Text {
        Layout.fillWidth: true
        Layout.topMargin: 8
        color: AppColors.textPrimary
        font.family: AppTextStyles.titleMedium.family
        font.pixelSize: 17
        font.weight: Font.DemiBold
        elide: Text.ElideRight
    }

    component FigureTile: Rectangle {
        id: tile
        property string glyph
        property bool regular: false
        property string value
        property string label
        Layout.fillWidth: true
        Layout.preferredHeight: 86
        radius: 12
        color: AppColors.surface
        Column {
            anchors.centerIn: parent
            width: parent.width - 8
            spacing: 4
            FaIcon { width: parent.width; text: tile.glyph; regular: tile.regular; size: 18; color: screen.violet }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: tile.value
                color: AppColors.textPrimary
                font.pixelSize: 18
                font.weight: Font.Bold
                elide: Text.ElideRight
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: tile.label
                color: AppColors.textSecondary
                font.pixelSize: 11
                elide: Text.ElideRight
            }
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: 56
            PageBackButton {
                objectName: "profileBack"
                anchors.left: parent.left
                anchors.leftMargin: 4
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                anchors.fill: parent
                anchors.leftMargin: 56
                anchors.rightMargin: 56
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
                text: S.myProfile
                font.family: AppTextStyles.titleLarge.family
                font.pixelSize: 20
                font.weight: Font.DemiBold
                color: AppColors.textPrimary
            }
        }

        Flickable {
            id: flick
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentWidth: width
            contentHeight: body.implicitHeight + 48
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            ColumnLayout {
                id: body
                x: (flick.width - width) / 2
                y: 8
                width: Math.min(flick.width - 32, 760)
                spacing: 14

                // The card.
                Rectangle {
                    objectName: "profileCard"
                    Layout.fillWidth: true
                    implicitHeight: card.implicitHeight + 40
                    radius: 16
                    gradient: Gradient {
                        orientation: Gradient.Horizontal
                        GradientStop { position: 0; color: Qt.rgba(0x8B / 255, 0x5C / 255, 0xF6 / 255, 0.22) }
                        GradientStop { position: 1; color: Qt.rgba(0x4A / 255, 0x9E / 255, 1, 0.14) }
                    }
                    border.color: Qt.rgba(0x8B / 255, 0x5C / 255, 0xF6 / 255, 0.35)
                    ColumnLayout {
                        id: card
                        anchors.centerIn: parent
                        width: parent.width - 40
                        spacing: 6
                        ProfileFramedAvatar {
                            objectName: "cardAvatar"
                            Layout.alignment: Qt.AlignHCenter
                            Layout.bottomMargin: 6
                            size: 96
                            emoji: page.avatarEmoji
                            colors: page.avatarColors
                            hasFrame: page.hasFrame
                            frameColors: page.frameColors
                            glow: page.frameGlow
                        }
                        Text {
                            objectName: "cardName"
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignHCenter
                            text: page.displayName
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: AppColors.textPrimary
                            font.pixelSize: 22
                            font.weight: Font.Bold
                        }
                        Text {
                            objectName: "cardTitle"
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignHCenter
                            text: page.title
                            color: screen.violet
                            font.pixelSize: 14
                            font.weight: Font.DemiBold
                        }
                        Text {
                            objectName: "memberSince"
                            visible: page.memberSince !== ""
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignHCenter
                            text: "Membre depuis " + page.memberSince
                            color: AppColors.textSecondary
                            font.pixelSize: 12
                        }
                        RowLayout {
                            Layout.fillWidth: true
                            Layout.topMargin: 6
                            spacing: 10
                            Rectangle {
                                implicitWidth: levelPill.implicitWidth + 20
                                implicitHeight: 26
                                radius: 13
                                color: screen.violet
                                Text {
                                    id: levelPill
                                    objectName: "levelPill"
                                    anchors.centerIn: parent
                                    text: S.levelShort(page.level)
                                    color: "white"
                                    font.pixelSize: 13
                                    font.weight: Font.Bold
                                }
                            }
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 4
                                Rectangle {
                                    Layout.fillWidth: true
                                    implicitHeight: 8
                                    radius: 4
                                    color: AppColors.surfaceVariant
                                    Rectangle {
                                        objectName: "levelBar"
                                        width: parent.width * Math.max(0, Math.min(1, page.levelProgress))
                                        height: parent.height
                                        radius: 4
                                        color: screen.violet
                                    }
                                }
                                Text {
                                    objectName: "scoreText"
                                    text: page.totalScore + " XP"
                                    color: AppColors.textSecondary
                                    font.pixelSize: 12
                                }
                            }
                        }
                    }
                }

                // Four figures.
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 10
                    FigureTile { objectName: "hoursTile"; glyph: "\uf017"; regular: true; value: page.watchedHours + "h"; label: "Visionné" }
                    FigureTile { objectName: "trophiesTile"; glyph: "\uf091"; value: page.unlockedCount; label: "Trophées" }
                    FigureTile { objectName: "contentTile"; glyph: "\uf008"; value: page.contentCount; label: "Contenus" }
                    FigureTile { objectName: "xpTile"; glyph: "\uf005"; regular: true; value: page.totalScore; label: "XP" }
                }

                Button {
                    id: cardButton
                    objectName: "myCardButton"
                    Layout.fillWidth: true
                    implicitHeight: 46
                    onClicked: AppRouter.push("/profile-card")
                    background: Rectangle {
                        radius: 12
                        color: cardButton.down ? Qt.darker(screen.violet, 1.2) : screen.violet
                    }
                    contentItem: Row {
                        spacing: 10
                        leftPadding: (cardButton.availableWidth - implicitWidth) / 2
                        FaIcon { text: "\uf2c2"; regular: true; size: 16; color: "white"; anchors.verticalCenter: parent.verticalCenter }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: S.myCard
                            color: "white"
                            font.pixelSize: 15
                            font.weight: Font.DemiBold
                        }
                    }
                }

                SectionTitle { text: S.displayName }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 10
                    FaIcon { text: "\uf044"; regular: true; size: 18; color: AppColors.textSecondary }
                    TvTextField {
                        id: nameField
                        objectName: "nameField"
                        Layout.fillWidth: true
                        placeholderText: S.enterYourName
                        // What the field last held within the limit: a longer text is refused, not cut.
                        property string acceptedName
                        onTextChanged: {
                            if (page.graphemeCount(text) <= 24) {
                                acceptedName = text
                                return
                            }
                            const cursor = Math.max(0, field.cursorPosition - (text.length - acceptedName.length))
                            text = acceptedName
                            field.cursorPosition = Math.min(cursor, acceptedName.length)
                        }
                        onEditingComplete: page.saveName(text)
                    }
                }
                Text {
                    objectName: "nameCounter"
                    Layout.alignment: Qt.AlignRight
                    Layout.topMargin: -8
                    text: page.graphemeCount(nameField.text) + "/24"
                    color: AppColors.textSecondary
                    font.pixelSize: 11
                }

                SectionTitle { text: S.chooseAvatar }
                Flickable {
                    id: tabsFlick
                    Layout.fillWidth: true
                    implicitHeight: 40
                    contentWidth: tabsRow.implicitWidth
                    flickableDirection: Flickable.HorizontalFlick
                    boundsBehavior: Flickable.StopAtBounds
                    clip: true
                    Row {
                        id: tabsRow
                        objectName: "categoryTabs"
                        spacing: 8
                        Repeater {
                            model: page.categoryLabels
                            T.AbstractButton {
                                id: tab
                                required property int index
                                required property string modelData
                                readonly property bool current: page.selectedCategory === index
                                objectName: "categoryTab" + index
                                focusPolicy: Qt.StrongFocus
                                implicitWidth: tabText.implicitWidth + 28
                                implicitHeight: 36
                                onClicked: page.selectCategory(index)
                                background: Rectangle {
                                    radius: 18
                                    color: tab.current ? screen.violet : tab.down ? AppColors.surfaceVariant : AppColors.surface
                                    border.color: tab.current ? screen.violet : AppColors.surfaceVariant
                                }
                                contentItem: Text {
                                    id: tabText
                                    text: tab.modelData
                                    horizontalAlignment: Text.AlignHCenter
                                    verticalAlignment: Text.AlignVCenter
                                    color: tab.current ? "white" : AppColors.textPrimary
                                    font.pixelSize: 13
                                    font.weight: tab.current ? Font.DemiBold : Font.Normal
                                }
                            }
                        }
                    }
                }

                Row {
                    objectName: "unlockedLine"
                    visible: page.unlockedLine !== ""
                    spacing: 6
                    FaIcon { text: "\uf023"; size: 11; color: AppColors.textSecondary; anchors.verticalCenter: parent.verticalCenter }
                    Text {
                        objectName: "unlockedLineText"
                        text: page.unlockedLine
                        color: AppColors.textSecondary
                        font.pixelSize: 12
                    }
                }

                Grid {
                    id: avatarGrid
                    objectName: "avatarGrid"
                    Layout.fillWidth: true
                    columns: 5
                    spacing: 10
                    readonly property real cell: (width - 4 * spacing) / 5
                    Repeater {
                        model: page.avatars
                        T.AbstractButton {
                            id: avatarCell
                            required property string choiceId
                            required property string name
                            required property string emoji
                            required property var colors
                            required property bool locked
                            required property int requiredLevel
                            required property bool selected
                            objectName: "avatar_" + choiceId
                            focusPolicy: Qt.StrongFocus
                            width: avatarGrid.cell
                            height: disc.height + label.implicitHeight + (locked ? levelLabel.implicitHeight : 0) + 22
                            onClicked: if (!page.chooseAvatar(choiceId)) avatarSheet.show(choiceId)
                            background: Rectangle {
                                radius: 12
                                color: avatarCell.selected ? Qt.rgba(0x8B / 255, 0x5C / 255, 0xF6 / 255, 0.18)
                                                           : avatarCell.down ? AppColors.surfaceVariant : "transparent"
                                border.color: avatarCell.selected ? screen.violet : "transparent"
                                border.width: 2
                            }
                            contentItem: Item {
                                Rectangle {
                                    id: disc
                                    y: 8
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    width: Math.min(56, avatarCell.width - 12)
                                    height: width
                                    radius: width / 2
                                    rotation: -45
                                    color: "#616161"
                                    gradient: avatarCell.locked ? null : discGradient
                                    Gradient {
                                        id: discGradient
                                        GradientStop { position: 0; color: avatarCell.colors.length ? avatarCell.colors[0] : "grey" }
                                        GradientStop { position: 1; color: avatarCell.colors.length ? avatarCell.colors[avatarCell.colors.length - 1] : "grey" }
                                    }
                                }
                                Text {
                                    anchors.centerIn: disc
                                    text: avatarCell.locked ? "🔒" : avatarCell.emoji
                                    font.family: "Noto Color Emoji"
                                    font.pixelSize: 0.45 * disc.width
                                }
                                Rectangle {
                                    objectName: "selectedBadge"
                                    visible: avatarCell.selected
                                    x: disc.x + disc.width - width + 2
                                    y: disc.y - 2
                                    width: 18
                                    height: 18
                                    radius: 9
                                    color: screen.violet
                                    FaIcon { anchors.centerIn: parent; text: "\uf00c"; size: 10; color: "white" }
                                }
                                Text {
                                    id: label
                                    anchors.top: disc.bottom
                                    anchors.topMargin: 4
                                    width: parent.width
                                    horizontalAlignment: Text.AlignHCenter
                                    text: avatarCell.name
                                    elide: Text.ElideRight
                                    maximumLineCount: 1
                                    color: avatarCell.locked ? AppColors.textSecondary : AppColors.textPrimary
                                    opacity: avatarCell.locked ? 0.6 : 1
                                    font.pixelSize: 11
                                }
                                Text {
                                    id: levelLabel
                                    visible: avatarCell.locked
                                    anchors.top: label.bottom
                                    width: parent.width
                                    horizontalAlignment: Text.AlignHCenter
                                    text: "Niv. " + avatarCell.requiredLevel
                                    color: screen.violet
                                    font.pixelSize: 10
                                    font.weight: Font.DemiBold
                                }
                            }
                        }
                    }
                }

                SectionTitle { text: S.profileFrame }
                Flickable {
                    Layout.fillWidth: true
                    implicitHeight: framesRow.implicitHeight
                    contentWidth: framesRow.implicitWidth
                    flickableDirection: Flickable.HorizontalFlick
                    boundsBehavior: Flickable.StopAtBounds
                    clip: true
                    Row {
                        id: framesRow
                        objectName: "frameRow"
                        spacing: 10
                        Repeater {
                            model: page.frames
                            T.AbstractButton {
                                id: frameCell
                                required property string choiceId
                                required property string name
                                required property var colors
                                required property real glow
                                required property bool locked
                                required property int requiredLevel
                                required property bool selected
                                objectName: "frame_" + choiceId
                                focusPolicy: Qt.StrongFocus
                                width: 84
                                height: 118
                                onClicked: page.chooseFrame(choiceId)
                                background: Rectangle {
                                    radius: 12
                                    color: frameCell.selected ? Qt.rgba(0x8B / 255, 0x5C / 255, 0xF6 / 255, 0.18)
                                                              : frameCell.down ? AppColors.surfaceVariant : "transparent"
                                    border.color: frameCell.selected ? screen.violet : "transparent"
                                    border.width: 2
                                }
                                contentItem: Item {
                                    Item {
                                        id: ringHolder
                                        y: 8
                                        anchors.horizontalCenter: parent.horizontalCenter
                                        width: 56
                                        height: 56
                                        Rectangle {
                                            visible: frameCell.choiceId === "none"
                                            anchors.fill: parent
                                            radius: width / 2
                                            color: AppColors.surfaceVariant
                                            FaIcon { anchors.centerIn: parent; text: "\uf00d"; size: 20; color: AppColors.textSecondary }
                                        }
                                        ProfileFramedAvatar {
                                            visible: frameCell.choiceId !== "none"
                                            anchors.centerIn: parent
                                            size: 42
                                            colors: [AppColors.background, AppColors.background]
                                            hasFrame: true
                                            frameColors: frameCell.locked ? ["#757575", "#757575"] : frameCell.colors
                                            glow: frameCell.locked ? 0 : frameCell.glow
                                        }
                                        FaIcon {
                                            visible: frameCell.locked
                                            anchors.centerIn: parent
                                            text: "\uf023"
                                            size: 14
                                            color: AppColors.textSecondary
                                        }
                                    }
                                    Text {
                                        id: frameName
                                        anchors.top: ringHolder.bottom
                                        anchors.topMargin: 6
                                        width: parent.width
                                        horizontalAlignment: Text.AlignHCenter
                                        text: frameCell.name
                                        elide: Text.ElideRight
                                        color: frameCell.locked ? AppColors.textSecondary : AppColors.textPrimary
                                        opacity: frameCell.locked ? 0.6 : 1
                                        font.pixelSize: 11
                                    }
                                    Text {
                                        visible: frameCell.locked
                                        anchors.top: frameName.bottom
                                        width: parent.width
                                        horizontalAlignment: Text.AlignHCenter
                                        text: S.levelShort(frameCell.requiredLevel)
                                        color: screen.violet
                                        font.pixelSize: 10
                                        font.weight: Font.DemiBold
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    // A locked avatar: its real picture, its name and how to unlock it.
    Popup {
        id: avatarSheet
        objectName: "avatarSheet"
        property var info: ({})
        function show(avatarId) {
            info = page.avatarSheet(avatarId)
            open()
        }
        parent: Overlay.overlay
        modal: true
        focus: true
        width: Math.min(screen.width, 520)
        x: (parent ? parent.width - width : 0) / 2
        y: parent ? parent.height - height : 0
        padding: 24
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        background: Rectangle { color: AppColors.surface; radius: 20 }
        contentItem: ColumnLayout {
            spacing: 12
            ProfileFramedAvatar {
                Layout.alignment: Qt.AlignHCenter
                size: 80
                emoji: avatarSheet.info.emoji || ""
                colors: avatarSheet.info.colors || []
            }
            Text {
                objectName: "avatarSheetName"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: avatarSheet.info.name || ""
                color: AppColors.textPrimary
                font.pixelSize: 18
                font.weight: Font.Bold
            }
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: hintRow.implicitHeight + 24
                radius: 12
                color: Qt.rgba(0x8B / 255, 0x5C / 255, 0xF6 / 255, 0.14)
                RowLayout {
                    id: hintRow
                    anchors.centerIn: parent
                    width: parent.width - 24
                    spacing: 10
                    FaIcon { text: "\uf023"; size: 14; color: screen.violet }
                    Text {
                        objectName: "avatarSheetHint"
                        horizontalAlignment: Text.AlignLeft
                        Layout.fillWidth: true
                        text: avatarSheet.info.hint || ""
                        wrapMode: Text.Wrap
                        color: AppColors.textPrimary
                        font.pixelSize: 14
                    }
                }
            }
        }
    }
}
