pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import Korvalune

// Pets, effects and frames: what is worn, a rarity filter and one tab of cards per kind. An owned card
// is worn or taken off with a tap; a card not owned says how to get it.
Rectangle {
    id: screen
    objectName: "cosmeticsScreen"
    color: AppColors.background

    property alias page: page
    readonly property alias tabIndex: swipe.currentIndex
    readonly property string iconFamily: "Font Awesome 6 Free"
    readonly property var kinds: ["pet", "effect", "frame"]

    CosmeticsPage {
        id: page
        onActionFailed: (message) => snack.show(message, "error")
    }

    Component.onCompleted: page.open()
    Component.onDestruction: page.close()

    function showTab(index) { swipe.setCurrentIndex(index) }

    function tapCard(kind, itemId) {
        const sheet = page.tap(kind, itemId)
        if ("name" in sheet) lockedSheet.show(sheet)
    }

    component FaIcon: Text {
        property bool regular: false
        property real size: 16
        font.family: screen.iconFamily
        font.weight: regular ? Font.Normal : Font.Black
        font.pixelSize: size
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }

    component LoadoutSlot: ColumnLayout {
        id: slotItem
        property var info: ({})
        property string emptyGlyph
        property string emptyText
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        spacing: 6
        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            width: 52
            height: 52
            radius: 26
            rotation: -45
            color: AppColors.surfaceVariant
            gradient: slotItem.info.filled ? filled : null
            Gradient {
                id: filled
                GradientStop { position: 0; color: slotItem.info.filled ? slotItem.info.colors[0] : "grey" }
                GradientStop { position: 1; color: slotItem.info.filled ? slotItem.info.colors[slotItem.info.colors.length - 1] : "grey" }
            }
            FaIcon {
                anchors.centerIn: parent
                rotation: 45
                text: slotItem.info.filled ? slotItem.info.glyph : slotItem.emptyGlyph
                regular: slotItem.info.filled ? slotItem.info.glyphRegular : false
                size: 20
                color: slotItem.info.filled ? "white" : AppColors.textSecondary
            }
        }
        Text {
            objectName: "slotText"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: slotItem.info.filled ? slotItem.info.name : slotItem.emptyText
            elide: Text.ElideRight
            color: slotItem.info.filled ? AppColors.textPrimary : AppColors.textSecondary
            opacity: slotItem.info.filled ? 1 : 0.6
            font.pixelSize: 12
            font.weight: slotItem.info.filled ? Font.DemiBold : Font.Normal
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.preferredHeight: 64
            spacing: 8
            ToolButton {
                objectName: "cosmeticsBack"
                Layout.leftMargin: 4
                contentItem: MaterialIcon { name: LayoutMirroring.enabled ? "arrow_forward" : "arrow_back"; color: AppColors.textPrimary }
                onClicked: AppRouter.pop()
            }
            FaIcon { text: "\ue2ca"; size: 20; color: "#8B5CF6" }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 0
                Text {
                    horizontalAlignment: Text.AlignLeft
                    Layout.fillWidth: true
                    text: S.cosmeticsLabel
                    font.family: AppTextStyles.titleLarge.family
                    font.pixelSize: 20
                    font.weight: Font.DemiBold
                    color: AppColors.textPrimary
                    elide: Text.ElideRight
                }
                Text {
                    horizontalAlignment: Text.AlignLeft
                    Layout.fillWidth: true
                    text: S.cosmeticsSubtitle || "Personnalisez votre profil"
                    font.pixelSize: 12
                    color: AppColors.textSecondary
                    elide: Text.ElideRight
                }
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            ShimmerListLoader {
                objectName: "cosmeticsLoading"
                visible: page.loading
                anchors.fill: parent
                anchors.margins: 16
                itemCount: 6
                itemHeight: 72
            }

            ErrorView {
                objectName: "cosmeticsError"
                visible: !page.loading && page.loadError !== ""
                anchors.fill: parent
                message: page.loadError
                retry: function () { page.open() }
            }

            ColumnLayout {
                id: content
                visible: !page.loading && page.loadError === ""
                // Three cards a row stay card-sized on a wide window.
                width: Math.min(parent.width - 32, 760)
                height: parent.height
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 12

                // What is worn.
                Rectangle {
                    objectName: "loadout"
                    Layout.fillWidth: true
                    implicitHeight: loadoutColumn.implicitHeight + 24
                    radius: 14
                    color: AppColors.surface
                    border.color: Qt.rgba(0x8B / 255, 0x5C / 255, 0xF6 / 255, 0.3)
                    ColumnLayout {
                        id: loadoutColumn
                        anchors.centerIn: parent
                        width: parent.width - 24
                        spacing: 10
                        RowLayout {
                            spacing: 8
                            FaIcon { text: "\uf3ed"; size: 14; color: "#8B5CF6" }
                            Text {
                                text: S.equippedLoadout || "EQUIPEMENT ACTIF"
                                color: AppColors.textPrimary
                                font.pixelSize: 13
                                font.weight: Font.DemiBold
                            }
                        }
                        RowLayout {
                            Layout.fillWidth: true
                            spacing: 8
                            LoadoutSlot { objectName: "petSlot"; info: page.petSlot; emptyGlyph: "\uf1b0"; emptyText: S.noPetEquipped || "Aucun" }
                            LoadoutSlot { objectName: "effectSlot"; info: page.effectSlot; emptyGlyph: "\ue2ca"; emptyText: S.noEffectEquipped || "Aucun" }
                            LoadoutSlot { objectName: "frameSlot"; info: page.frameSlot; emptyGlyph: "\uf84c"; emptyText: S.noFrameEquipped || "Aucun" }
                        }
                    }
                }

                // The rarity filter.
                Flickable {
                    Layout.fillWidth: true
                    implicitHeight: 36
                    contentWidth: chips.implicitWidth
                    flickableDirection: Flickable.HorizontalFlick
                    boundsBehavior: Flickable.StopAtBounds
                    clip: true
                    Row {
                        id: chips
                        objectName: "rarityChips"
                        spacing: 8
                        Repeater {
                            model: [
                                { value: "all", label: S.allRarities || "Tous", color: "#8B5CF6", glyph: "", regular: false },
                                { value: "common", label: S.rarityCommonLabel, color: "#78909C", glyph: "\uf1ce", regular: false },
                                { value: "rare", label: S.rarityRareLabel, color: "#4A9EFF", glyph: "\uf3a5", regular: true },
                                { value: "epic", label: S.rarityEpicLabel, color: "#8B5CF6", glyph: "\uf6e8", regular: false },
                                { value: "legendary", label: S.rarityLegendaryLabel, color: "#FFD700", glyph: "\uf521", regular: false }
                            ]
                            T.AbstractButton {
                                id: chip
                                required property var modelData
                                readonly property bool current: page.rarityFilter === modelData.value
                                readonly property color tone: modelData.color
                                objectName: "chip_" + modelData.value
                                focusPolicy: Qt.StrongFocus
                                implicitWidth: chipRow.implicitWidth + 24
                                implicitHeight: 32
                                onClicked: page.setRarityFilter(modelData.value)
                                background: Rectangle {
                                    radius: 16
                                    color: chip.current ? Qt.rgba(chip.tone.r, chip.tone.g, chip.tone.b, 0.22)
                                                        : chip.down ? AppColors.surfaceVariant : AppColors.surface
                                    border.color: chip.current ? chip.tone : AppColors.surfaceVariant
                                    border.width: chip.current ? 1.5 : 1
                                }
                                contentItem: Item {
                                    Row {
                                        id: chipRow
                                        anchors.centerIn: parent
                                        spacing: 6
                                        FaIcon {
                                            visible: chip.modelData.glyph !== ""
                                            anchors.verticalCenter: parent.verticalCenter
                                            text: chip.modelData.glyph
                                            regular: chip.modelData.regular
                                            size: 11
                                            color: chip.tone
                                        }
                                        Text {
                                            anchors.verticalCenter: parent.verticalCenter
                                            text: chip.modelData.label
                                            color: AppColors.textPrimary
                                            font.pixelSize: 12
                                            font.weight: chip.current ? Font.DemiBold : Font.Normal
                                        }
                                    }
                                }
                            }
                        }
                    }
                }

                // The three tabs with their counts.
                RowLayout {
                    objectName: "cosmeticTabs"
                    Layout.fillWidth: true
                    spacing: 0
                    Repeater {
                        model: [
                            { glyph: "\uf1b0", label: S.petsTab, count: page.petCount },
                            { glyph: "\ue2ca", label: S.effectsTab, count: page.effectCount },
                            { glyph: "\uf84c", label: S.framesTab, count: page.frameCount }
                        ]
                        T.AbstractButton {
                            id: tab
                            required property int index
                            required property var modelData
                            readonly property bool current: swipe.currentIndex === index
                            objectName: "cosmeticTab" + index
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            implicitHeight: 42
                            focusPolicy: Qt.StrongFocus
                            onClicked: screen.showTab(index)
                            background: Item {
                                Rectangle {
                                    anchors.bottom: parent.bottom
                                    width: parent.width
                                    height: tab.current ? 3 : 1
                                    color: tab.current ? "#8B5CF6" : AppColors.surfaceVariant
                                }
                            }
                            contentItem: Item {
                                Row {
                                    anchors.centerIn: parent
                                    spacing: 6
                                    FaIcon {
                                        anchors.verticalCenter: parent.verticalCenter
                                        text: tab.modelData.glyph
                                        size: 13
                                        color: tab.current ? "#8B5CF6" : AppColors.textSecondary
                                    }
                                    Text {
                                        anchors.verticalCenter: parent.verticalCenter
                                        text: tab.modelData.label
                                        color: tab.current ? AppColors.textPrimary : AppColors.textSecondary
                                        font.pixelSize: 13
                                        font.weight: tab.current ? Font.DemiBold : Font.Normal
                                    }
                                    CountBadge {
                                        objectName: "tabCount" + tab.index
                                        anchors.verticalCenter: parent.verticalCenter
                                        count: tab.modelData.count
                                    }
                                }
                            }
                        }
                    }
                }

                SwipeView {
                    id: swipe
                    objectName: "cosmeticPages"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    clip: true
                    Repeater {
                        model: [page.pets, page.effects, page.frames]
                        Item {
                            id: tabPage
                            required property int index
                            required property var modelData
                            readonly property string kind: screen.kinds[index]
                            Column {
                                objectName: "noResults" + tabPage.index
                                visible: tabPage.modelData.count === 0
                                anchors.centerIn: parent
                                spacing: 10
                                FaIcon {
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    text: "\uf49e"
                                    size: 48
                                    color: AppColors.textSecondary
                                    opacity: 0.5
                                }
                                Text {
                                    text: S.noResults
                                    color: AppColors.textSecondary
                                    font.pixelSize: 14
                                }
                            }
                            GridView {
                                id: grid
                                objectName: "cosmeticGrid" + tabPage.index
                                anchors.fill: parent
                                anchors.topMargin: 4
                                visible: tabPage.modelData.count > 0
                                clip: true
                                model: tabPage.modelData
                                cellWidth: width / 3
                                cellHeight: cellWidth / 0.72
                                bottomMargin: 80
                                boundsBehavior: Flickable.StopAtBounds
                                ScrollBar.vertical: ScrollBar {}
                                delegate: Item {
                                    id: cell
                                    required property string itemId
                                    required property string name
                                    required property string glyph
                                    required property bool glyphRegular
                                    required property var colors
                                    required property string rarity
                                    required property color rarityColor
                                    required property string rarityLabel
                                    required property string rarityGlyph
                                    required property bool rarityGlyphRegular
                                    required property color glowColor
                                    required property real glowBlur
                                    required property real glowSpread
                                    required property bool owned
                                    required property bool equipped
                                    required property bool shimmer
                                    width: grid.cellWidth
                                    height: grid.cellHeight
                                    CosmeticCard {
                                        objectName: "card_" + cell.itemId
                                        x: 5
                                        y: 5
                                        width: cell.width - 10
                                        height: cell.height - 10
                                        itemId: cell.itemId
                                        name: cell.name
                                        glyph: cell.glyph
                                        glyphRegular: cell.glyphRegular
                                        colors: cell.colors
                                        rarity: cell.rarity
                                        rarityColor: cell.rarityColor
                                        rarityLabel: cell.rarityLabel
                                        rarityGlyph: cell.rarityGlyph
                                        rarityGlyphRegular: cell.rarityGlyphRegular
                                        glowColor: cell.glowColor
                                        glowBlur: cell.glowBlur
                                        glowSpread: cell.glowSpread
                                        owned: cell.owned
                                        equipped: cell.equipped
                                        shimmer: cell.shimmer
                                        onActivated: screen.tapCard(tabPage.kind, cell.itemId)
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    // An item not owned: what it is and how to get it.
    Popup {
        id: lockedSheet
        objectName: "lockedSheet"
        property var info: ({})
        function show(sheet) {
            info = sheet
            open()
        }
        parent: Overlay.overlay
        modal: true
        focus: true
        width: Math.min(screen.width, 520)
        x: (parent ? parent.width - width : 0) / 2
        y: parent ? parent.height - height : 0
        padding: 24
        topPadding: 28
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        background: Rectangle {
            color: AppColors.surface
            radius: 20
            Rectangle {
                width: parent.width
                height: 3
                radius: 2
                color: lockedSheet.info.rarityColor || "#78909C"
            }
        }
        contentItem: ColumnLayout {
            spacing: 12
            FaIcon {
                Layout.alignment: Qt.AlignHCenter
                text: "\uf023"
                size: 32
                color: lockedSheet.info.rarityColor || "#78909C"
            }
            Text {
                objectName: "lockedSheetName"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: lockedSheet.info.name || ""
                color: lockedSheet.info.rarityColor || AppColors.textPrimary
                font.pixelSize: 18
                font.weight: Font.Bold
                wrapMode: Text.Wrap
            }
            Text {
                objectName: "lockedSheetDescription"
                visible: text !== ""
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: lockedSheet.info.description || ""
                color: AppColors.textSecondary
                font.pixelSize: 14
                wrapMode: Text.Wrap
            }
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: hint.implicitHeight + 24
                radius: 12
                color: Qt.rgba(0x8B / 255, 0x5C / 255, 0xF6 / 255, 0.14)
                RowLayout {
                    id: hint
                    anchors.centerIn: parent
                    width: parent.width - 24
                    spacing: 10
                    FaIcon { text: "\uf091"; size: 14; color: "#FFD700" }
                    Text {
                        objectName: "lockedSheetHint"
                        horizontalAlignment: Text.AlignLeft
                        Layout.fillWidth: true
                        text: S.unlockHint
                        wrapMode: Text.Wrap
                        color: AppColors.textPrimary
                        font.pixelSize: 14
                    }
                }
            }
        }
    }

    SnackBar { id: snack; objectName: "cosmeticsSnack" }
}
