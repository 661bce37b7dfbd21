pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvalune

// What this machine offers for playback: a header and one card per section. Its labels are fixed
// French texts; pulling the list down refreshes it.
Rectangle {
    id: screen
    objectName: "deviceScreen"
    color: AppColors.background

    property alias page: page

    DevicePage { id: page }

    function colorOf(text) { return text === "" ? AppColors.textSecondary : text }
    // The width of a card's label column: its widest label, at least 140 and at most under half the card, so
    // every label shows whole and the values stay in one column.
    function labelWidthOf(rows, cardWidth) {
        let widest = 140
        for (let i = 0; i < rows.length; ++i) widest = Math.max(widest, Math.ceil(labelMetrics.advanceWidth(rows[i].label)) + 1)
        return Math.min(widest, Math.max(140, cardWidth * 0.45))
    }
    FontMetrics {
        id: labelMetrics
        font.family: AppTextStyles.bodyMedium.family
        font.pixelSize: 13
    }
    function startLoad() {
        if (width > 0 && height > 0) page.load(Screen.devicePixelRatio, screen.width, screen.height)
    }
    onWidthChanged: startLoad()
    onHeightChanged: startLoad()
    Component.onCompleted: startLoad()
    Component.onDestruction: page.close()

    ShimmerListLoader {
        objectName: "deviceLoading"
        anchors.fill: parent
        anchors.margins: 16
        visible: page.loading
        itemCount: 6
        itemHeight: 72
    }

    ColumnLayout {
        objectName: "deviceError"
        visible: !page.loading && page.hasError
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 420)
        spacing: 12
        MaterialIcon { Layout.alignment: Qt.AlignHCenter; name: "error_outline"; size: 48; color: "#FF5C5C" }
        Text {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: S.loadingError
            color: AppColors.textPrimary
            font.family: AppTextStyles.titleMedium.family
            font.pixelSize: 16
            wrapMode: Text.Wrap
        }
        Text {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: page.errorText
            textFormat: Text.PlainText
            color: AppColors.textSecondary
            font.pixelSize: 12
            wrapMode: Text.Wrap
        }
        Button {
            id: retryButton
            objectName: "deviceRetry"
            Layout.alignment: Qt.AlignHCenter
            onClicked: page.refresh()
            background: Rectangle { radius: 10; color: retryButton.down ? Qt.darker(AppColors.primary, 1.15) : AppColors.primary }
            contentItem: RowLayout {
                spacing: 6
                MaterialIcon { name: "refresh"; size: 18; color: "white" }
                Text { text: S.retry; color: "white"; font.pixelSize: 14; font.weight: Font.DemiBold }
            }
            leftPadding: 16
            rightPadding: 16
        }
    }

    Flickable {
        id: flick
        objectName: "deviceList"
        visible: !page.loading && !page.hasError
        anchors.fill: parent
        clip: true
        contentWidth: width
        contentHeight: body.implicitHeight + 16 + 32
        boundsBehavior: Flickable.DragOverBounds
        // Pulled down past the top: refresh.
        onDragEnded: if (contentY < -80) page.refresh()

        ColumnLayout {
            id: body
            x: Math.max(16, (flick.width - width) / 2)
            y: 16
            width: Math.min(flick.width - 32, 720)
            spacing: 12

            RowLayout {
                objectName: "deviceHeader"
                Layout.fillWidth: true
                spacing: 12
                MaterialIcon { name: "devices"; size: 36; color: AppColors.primary }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    // Alignments set, so right-to-left languages lay these lines beside the icon, as the row mirrors.
                    Text {
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignLeft
                        text: page.hostname
                        textFormat: Text.PlainText
                        color: AppColors.textPrimary
                        font.family: AppTextStyles.titleLarge.family
                        font.pixelSize: 20
                        font.weight: Font.DemiBold
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                    Text {
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignLeft
                        text: page.platformLine
                        textFormat: Text.PlainText
                        color: AppColors.textSecondary
                        font.pixelSize: 12
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                }
            }

            Repeater {
                model: page.sections
                delegate: SectionCard {
                    id: card
                    required property string key
                    required title
                    required icon
                    required property string tone
                    required property var rows
                    required property var chips
                    required property bool hasBar
                    required property var bar
                    required property var stats
                    required property string text
                    required property var devices
                    objectName: "deviceSection_" + key
                    Layout.fillWidth: true
                    flickable: flick
                    accent: screen.colorOf(tone)

                    StorageBar {
                        objectName: "deviceBar_" + card.key
                        visible: card.hasBar
                        Layout.fillWidth: true
                        usage: card.hasBar ? card.bar : ({})
                    }
                    Repeater {
                        model: card.rows
                        delegate: InfoRow {
                            required property var modelData
                            Layout.fillWidth: true
                            labelWidth: screen.labelWidthOf(card.rows, card.width)
                            label: modelData.label
                            value: modelData.value
                            badge: modelData.badge
                            badgeColor: screen.colorOf(modelData.badgeColor)
                            valueColor: modelData.valueColor === "primary" ? AppColors.textPrimary : screen.colorOf(modelData.valueColor)
                        }
                    }
                    Flow {
                        visible: card.chips.length > 0
                        Layout.fillWidth: true
                        spacing: 8
                        Repeater {
                            model: card.chips
                            delegate: CodecChip { required property var modelData; codec: modelData }
                        }
                    }
                    RowLayout {
                        visible: card.stats.length > 0
                        Layout.fillWidth: true
                        Repeater {
                            model: card.stats
                            delegate: MiniStat {
                                required property var modelData
                                Layout.fillWidth: true
                                Layout.preferredWidth: 1
                                label: modelData.label
                                value: modelData.value
                                tint: screen.colorOf(modelData.color)
                            }
                        }
                    }
                    Repeater {
                        model: card.devices
                        delegate: RowLayout {
                            id: device
                            required property string modelData
                            Layout.fillWidth: true
                            spacing: 8
                            MaterialIcon { name: "bluetooth_connected"; size: 18; color: "#4A9EFF" }
                            Text {
                                Layout.fillWidth: true
                                horizontalAlignment: Text.AlignLeft
                                text: device.modelData
                                textFormat: Text.PlainText
                                color: AppColors.textPrimary
                                font.pixelSize: 13
                                elide: Text.ElideRight
                            }
                            Text { text: "Connecte"; color: "#4CAF50"; font.pixelSize: 10; font.weight: Font.Bold }
                        }
                    }
                    Text {
                        objectName: "deviceText_" + card.key
                        visible: card.text !== ""
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignLeft
                        text: card.text
                        color: AppColors.textSecondary
                        font.pixelSize: 13
                        wrapMode: Text.Wrap
                    }
                }
            }
        }
    }
}
