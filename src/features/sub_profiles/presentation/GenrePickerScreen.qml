pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvalune

// The viewer's preferred genres: 16 cards to tick. OK hands the chosen ids back in the order they
// were chosen; leaving any other way hands back nothing.
Rectangle {
    id: screen
    objectName: "genrePickerScreen"
    color: AppColors.background

    property var initialGenres: []
    // Opened by the editor over the picker (true) or by its own route.
    property bool embedded: false
    readonly property alias controller: controller

    // OK: the chosen ids. Back: nothing.
    signal finished(var genres)
    signal cancelled()

    function confirm() {
        controller.confirm()
        const result = Array.from(controller.chosen)
        if (embedded) finished(result)
        else AppRouter.pop()
    }
    function back() {
        if (embedded) cancelled()
        else AppRouter.pop()
    }

    GenrePickerController {
        id: controller
        initialGenres: screen.initialGenres
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.preferredHeight: 56
            spacing: 4
            ToolButton {
                objectName: "genrePickerBack"
                Layout.leftMargin: 4
                contentItem: MaterialIcon { name: LayoutMirroring.enabled ? "arrow_forward" : "arrow_back"; color: AppColors.textPrimary }
                onClicked: screen.back()
            }
            Text {
                horizontalAlignment: Text.AlignLeft
                Layout.fillWidth: true
                text: S.favoriteGenres
                elide: Text.ElideRight
                font.family: AppTextStyles.titleLarge.family
                font.pixelSize: 20
                font.weight: Font.DemiBold
                color: AppColors.textPrimary
            }
            Button {
                objectName: "genrePickerOk"
                Layout.rightMargin: 8
                flat: true
                text: S.ok
                font.capitalization: Font.MixedCase
                palette.buttonText: "#4A9EFF"
                onClicked: screen.confirm()
            }
        }

        Flickable {
            id: scroller
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentWidth: width
            contentHeight: body.implicitHeight + 32
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            Column {
                id: body
                x: 16
                y: 8
                width: scroller.width - 32
                spacing: 8

                Text {
                    horizontalAlignment: Text.AlignLeft
                    width: parent.width
                    text: "Qu'est-ce que tu aimes regarder ?"
                    wrapMode: Text.Wrap
                    font.family: AppTextStyles.titleLarge.family
                    font.pixelSize: 22
                    font.bold: true
                    color: AppColors.textPrimary
                }
                Text {
                    horizontalAlignment: Text.AlignLeft
                    width: parent.width
                    text: "Selectionne tes genres preferes pour personnaliser tes recommandations."
                    wrapMode: Text.Wrap
                    font.family: AppTextStyles.bodyMedium.family
                    font.pixelSize: 14
                    color: AppColors.textSecondary
                }
                Item { width: 1; height: 8 }

                Grid {
                    id: grid
                    objectName: "genreGrid"
                    readonly property int gap: 12
                    // Cells at most 160 px wide, as many as fit.
                    columns: Math.max(1, Math.ceil((width + gap) / (160 + gap)))
                    readonly property real cellWidth: (width - (columns - 1) * gap) / columns
                    width: parent.width
                    rowSpacing: gap
                    columnSpacing: gap

                    Repeater {
                        model: controller.genres
                        delegate: FocusableCard {
                            id: card
                            required property var modelData
                            readonly property bool chosen: controller.chosen.indexOf(modelData.id) >= 0
                            objectName: "genreCard_" + modelData.id
                            width: grid.cellWidth
                            height: grid.cellWidth / 1.3
                            onActivated: controller.toggle(modelData.id)

                            Rectangle {
                                width: card.width
                                height: card.height
                                radius: 12
                                color: card.chosen ? Qt.rgba(0x4A / 255, 0x9E / 255, 1, 0.15) : AppColors.surface
                                border.width: card.chosen ? 2 : 0
                                border.color: "#4A9EFF"
                                Behavior on color { ColorAnimation { duration: 200 } }

                                Column {
                                    anchors.centerIn: parent
                                    width: parent.width - 8
                                    spacing: 6
                                    MaterialIcon {
                                        anchors.horizontalCenter: parent.horizontalCenter
                                        name: card.modelData.icon
                                        size: 32
                                        color: card.chosen ? "#4A9EFF" : AppColors.textSecondary
                                        Behavior on color { ColorAnimation { duration: 200 } }
                                    }
                                    Text {
                                        width: parent.width
                                        horizontalAlignment: Text.AlignHCenter
                                        text: card.modelData.label
                                        elide: Text.ElideRight
                                        font.family: AppTextStyles.bodyMedium.family
                                        font.pixelSize: 13
                                        font.weight: card.chosen ? Font.DemiBold : Font.Normal
                                        color: card.chosen ? AppColors.textPrimary : AppColors.textSecondary
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
