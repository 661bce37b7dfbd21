import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvalune

// Every release's notes as a full page, newest first; back returns to where it was opened from.
Rectangle {
    id: screen
    objectName: "changelogScreen"
    color: AppColors.background


    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.preferredHeight: 56
            spacing: 4
            ToolButton {
                objectName: "changelogBack"
                Layout.leftMargin: 4
                contentItem: MaterialIcon { name: LayoutMirroring.enabled ? "arrow_forward" : "arrow_back"; color: AppColors.textPrimary }
                onClicked: AppRouter.pop()
            }
            Text {
                horizontalAlignment: Text.AlignLeft
                Layout.fillWidth: true
                text: S.whatsNew
                font.family: AppTextStyles.titleLarge.family
                font.pixelSize: 20
                font.weight: Font.DemiBold
                color: AppColors.textPrimary
            }
        }

        ListView {
            id: cards
            objectName: "changelogCards"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            spacing: 12
            leftMargin: 16
            rightMargin: 16
            bottomMargin: 16
            model: ChangelogNotes.entries
            delegate: Rectangle {
                id: card
                required property var modelData
                required property int index
                readonly property bool current: index === 0
                width: ListView.view.width - 32
                height: cardColumn.implicitHeight
                radius: 16
                color: AppColors.surface
                border.width: current ? 1.5 : 0
                border.color: Qt.rgba(0x4A / 255, 0x9E / 255, 1, 0.4)
                clip: true

                Column {
                    id: cardColumn
                    width: parent.width

                    Rectangle {
                        objectName: card.current ? "currentHeader" : "plainHeader"
                        visible: card.current
                        width: parent.width
                        height: visible ? currentRow.implicitHeight + 24 : 0
                        radius: 16
                        gradient: Gradient {
                            orientation: Gradient.Horizontal
                            GradientStop { position: 0; color: "#4A9EFF" }
                            GradientStop { position: 1; color: "#8B5CF6" }
                        }
                        RowLayout {
                            id: currentRow
                            anchors.fill: parent
                            anchors.margins: 12
                            spacing: 12
                            Text { text: card.modelData.emoji; font.pixelSize: 24; font.family: "Noto Color Emoji" }
                            Column {
                                Layout.fillWidth: true
                                Text {
                                    horizontalAlignment: Text.AlignLeft
                                    width: parent.width
                                    text: "v" + card.modelData.version + " — " + card.modelData.title
                                    elide: Text.ElideRight
                                    color: "white"
                                    font.family: AppTextStyles.titleMedium.family
                                    font.pixelSize: AppTextStyles.titleMedium.size
                                    font.bold: true
                                }
                                Text { text: card.modelData.date; color: Qt.rgba(1, 1, 1, 0.7); font.pixelSize: 12 }
                            }
                            Rectangle {
                                objectName: "currentBadge"
                                implicitWidth: currentLabel.implicitWidth + 12
                                implicitHeight: currentLabel.implicitHeight + 6
                                radius: 8
                                color: Qt.rgba(1, 1, 1, 0.2)
                                Text {
                                    id: currentLabel
                                    anchors.centerIn: parent
                                    text: "ACTUEL"
                                    color: "white"
                                    font.pixelSize: 10
                                    font.bold: true
                                }
                            }
                        }
                    }

                    RowLayout {
                        visible: !card.current
                        width: parent.width - 24
                        x: 12
                        height: visible ? implicitHeight + 24 : 0
                        spacing: 10
                        Rectangle {
                            implicitWidth: plainBadge.implicitWidth + 12
                            implicitHeight: plainBadge.implicitHeight + 6
                            radius: 8
                            color: AppColors.surfaceVariant
                            Text {
                                id: plainBadge
                                anchors.centerIn: parent
                                text: card.modelData.emoji + " v" + card.modelData.version
                                font.bold: true
                                font.pixelSize: 12
                                color: AppColors.textSecondary
                            }
                        }
                        Text {
                            horizontalAlignment: Text.AlignLeft
                            Layout.fillWidth: true
                            text: card.modelData.title
                            elide: Text.ElideRight
                            font.family: AppTextStyles.titleMedium.family
                            font.pixelSize: AppTextStyles.titleMedium.size
                            font.weight: Font.DemiBold
                            color: AppColors.textPrimary
                        }
                        Text { text: card.modelData.date; font.pixelSize: 11; color: AppColors.textSecondary }
                    }

                    Column {
                        width: parent.width - 24
                        x: 12
                        spacing: 6
                        topPadding: card.current ? 12 : 0
                        bottomPadding: 14
                        Repeater {
                            model: card.modelData.items
                            Row {
                                id: line
                                required property var modelData
                                width: parent.width
                                spacing: 8
                                Text { id: lineEmoji; text: line.modelData.emoji; font.pixelSize: 14; font.family: "Noto Color Emoji" }
                                Text {
                                    horizontalAlignment: Text.AlignLeft
                                    width: parent.width - lineEmoji.width - 8
                                    text: line.modelData.text
                                    wrapMode: Text.Wrap
                                    lineHeight: 1.4
                                    font: AppTextStyles.bodyMedium.font
                                    color: AppColors.textSecondary
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
