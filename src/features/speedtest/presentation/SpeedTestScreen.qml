pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvalune

// Measures the connection to the active provider's server: live gauge, phase and progress, the last
// completed result and the five latest runs. The server address is drawn as plain text, masked.
Rectangle {
    id: screen
    objectName: "speedTestScreen"
    color: AppColors.background

    property alias page: page
    property alias gauge: gauge
    readonly property var ratingColors: [AppColors.textSecondary, "#4CAF50", "#FFA726", "#FF5C5C"]

    SpeedTestPage {
        id: page
        onNeedleTo: (value, fromZero) => {
            needle.stop()
            if (fromZero) gauge.value = 0
            needle.from = gauge.value
            needle.to = value
            needle.start()
        }
    }

    NumberAnimation {
        id: needle
        target: gauge
        property: "value"
        duration: 600
        easing.type: Easing.OutCubic
    }

    Component.onCompleted: page.open()
    Component.onDestruction: {
        needle.stop()
        page.close()
    }

    function phaseText(phase) {
        switch (phase) {
        case 1: return S.speedTestPing
        case 2: return S.speedTestDownload
        case 3: return S.speedTestJitter
        case 4: return page.failed ? S.speedTestFailed : S.speedTestDone
        default: return S.speedTestIdle
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.preferredHeight: 56
            spacing: 4
            ToolButton {
                objectName: "speedTestBack"
                Layout.leftMargin: 4
                contentItem: MaterialIcon { name: LayoutMirroring.enabled ? "arrow_forward" : "arrow_back"; color: AppColors.textPrimary }
                onClicked: AppRouter.pop()
            }
            Text {
                horizontalAlignment: Text.AlignLeft
                Layout.fillWidth: true
                text: S.speedTest
                font.family: AppTextStyles.titleLarge.family
                font.pixelSize: 20
                font.weight: Font.DemiBold
                color: AppColors.textPrimary
                elide: Text.ElideRight
            }
        }

        Flickable {
            id: flick
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentWidth: width
            contentHeight: body.implicitHeight + 48

            ColumnLayout {
                id: body
                x: Math.max(16, (flick.width - width) / 2)
                y: 16
                width: Math.min(flick.width - 32, 560)
                spacing: 16

                RowLayout {
                    objectName: "speedTestServer"
                    visible: page.serverAddress !== ""
                    Layout.fillWidth: true
                    spacing: 8
                    MaterialIcon { name: "dns"; size: 18; color: AppColors.textSecondary }
                    Text {
                        objectName: "speedTestServerAddress"
                        Layout.fillWidth: true
                        // Set, so right-to-left languages lay the address beside its icon.
                        horizontalAlignment: Text.AlignLeft
                        text: page.serverAddress
                        textFormat: Text.PlainText
                        color: AppColors.textSecondary
                        font.family: AppTextStyles.bodyMedium.family
                        font.pixelSize: 13
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                }

                SpeedGauge {
                    id: gauge
                    objectName: "speedTestGauge"
                    Layout.alignment: Qt.AlignHCenter
                    Layout.preferredWidth: 260
                    Layout.preferredHeight: 160
                    fullScale: page.gaugeScale(value)
                    phase: page.phase
                    primaryColor: AppColors.primary
                    trackColor: AppColors.surfaceVariant
                    tickColor: Qt.rgba(AppColors.textSecondary.r, AppColors.textSecondary.g, AppColors.textSecondary.b, 0.3)

                    Column {
                        anchors.horizontalCenter: parent.horizontalCenter
                        y: 40
                        // Kept within the arc: a longer figure (2424.2) is drawn smaller rather than over the
                        // arc and the needle.
                        Text {
                            objectName: "speedTestGaugeValue"
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: Math.min(implicitWidth, 120)
                            horizontalAlignment: Text.AlignHCenter
                            fontSizeMode: Text.HorizontalFit
                            minimumPixelSize: 16
                            text: gauge.value.toFixed(1)
                            font.family: "JetBrains Mono"
                            font.pixelSize: 40
                            font.weight: Font.Bold
                            color: AppColors.textPrimary
                        }
                        Text {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: "Mbps"
                            color: AppColors.textSecondary
                            font.family: AppTextStyles.bodyMedium.family
                            font.pixelSize: 13
                        }
                    }
                }

                // The phase label cross-fades: the old text fades out while the new one fades in.
                Item {
                    id: phaseLabel
                    objectName: "speedTestPhase"
                    // Without an endpoint there is no phase to tell: the unavailable notice below says why.
                    visible: page.available
                    property bool showingFirst: true
                    property int shownPhase: 0
                    property bool shownFailed: false
                    readonly property string text: screen.phaseText(shownPhase)
                    Layout.fillWidth: true
                    implicitHeight: phaseA.implicitHeight
                    Text {
                        id: phaseA
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        color: phaseLabel.shownFailed ? AppColors.error : AppColors.primary
                        font.family: AppTextStyles.titleMedium.family
                        font.pixelSize: 16
                        font.weight: Font.DemiBold
                        elide: Text.ElideRight
                        text: screen.phaseText(0)
                        opacity: phaseLabel.showingFirst ? 1 : 0
                        Behavior on opacity { NumberAnimation { duration: 300 } }
                    }
                    Text {
                        id: phaseB
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        color: phaseLabel.shownFailed ? AppColors.error : AppColors.primary
                        font: phaseA.font
                        elide: Text.ElideRight
                        opacity: phaseLabel.showingFirst ? 0 : 1
                        Behavior on opacity { NumberAnimation { duration: 300 } }
                    }
                    function show(phase) {
                        // A failed end reads differently from a finished one in the same phase.
                        if (phase === shownPhase && page.failed === shownFailed) return
                        shownPhase = phase
                        shownFailed = page.failed
                        if (showingFirst) phaseB.text = screen.phaseText(phase)
                        else phaseA.text = screen.phaseText(phase)
                        showingFirst = !showingFirst
                    }
                    Component.onCompleted: {
                        shownPhase = page.phase
                        shownFailed = page.failed
                        phaseA.text = screen.phaseText(page.phase)
                    }
                }
                Connections {
                    target: page
                    function onChanged() { phaseLabel.show(page.phase) }
                }

                ProgressBar {
                    id: progressBar
                    objectName: "speedTestProgress"
                    visible: page.running
                    Layout.fillWidth: true
                    Layout.preferredHeight: 4
                    from: 0
                    to: 1
                    value: page.progress
                    background: Rectangle { implicitHeight: 4; radius: 2; color: AppColors.surfaceVariant }
                    contentItem: Item {
                        implicitHeight: 4
                        Rectangle {
                            width: progressBar.visualPosition * parent.width
                            height: parent.height
                            radius: 2
                            color: AppColors.primary
                        }
                    }
                }

                RowLayout {
                    objectName: "speedTestResult"
                    visible: page.hasResult
                    Layout.fillWidth: true
                    spacing: 10
                    Repeater {
                        model: page.hasResult ? [
                            { key: "ping", label: S.ping, value: String(page.result.ping), unit: "ms", icon: "swap_vert",
                              color: screen.ratingColors[page.result.pingRating] },
                            { key: "download", label: S.download, value: page.result.download, unit: "Mbps",
                              icon: "download", color: AppColors.primary },
                            { key: "jitter", label: S.jitter, value: String(page.result.jitter), unit: "ms", icon: "timeline",
                              color: screen.ratingColors[page.result.jitterRating] }
                        ] : []
                        delegate: Rectangle {
                            id: resultCard
                            required property var modelData
                            objectName: "speedTestCard_" + modelData.key
                            property string shownValue: modelData.value
                            property color tint: modelData.color
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            implicitHeight: cardColumn.implicitHeight + 24
                            radius: 14
                            color: AppColors.surface
                            border.width: 1
                            border.color: Qt.rgba(tint.r, tint.g, tint.b, 0.3)
                            ColumnLayout {
                                id: cardColumn
                                anchors.centerIn: parent
                                width: parent.width - 12
                                spacing: 2
                                MaterialIcon { Layout.alignment: Qt.AlignHCenter; name: resultCard.modelData.icon; size: 20; color: resultCard.tint }
                                Text {
                                    Layout.fillWidth: true
                                    horizontalAlignment: Text.AlignHCenter
                                    text: resultCard.shownValue
                                    font.family: "JetBrains Mono"
                                    font.pixelSize: 22
                                    font.weight: Font.Bold
                                    color: resultCard.tint
                                    fontSizeMode: Text.HorizontalFit
                                    minimumPixelSize: 12
                                }
                                Text {
                                    Layout.fillWidth: true
                                    horizontalAlignment: Text.AlignHCenter
                                    text: resultCard.modelData.unit
                                    font.pixelSize: 10
                                    color: resultCard.tint
                                }
                                Text {
                                    Layout.fillWidth: true
                                    horizontalAlignment: Text.AlignHCenter
                                    text: resultCard.modelData.label
                                    font.family: AppTextStyles.bodySmall.family
                                    font.pixelSize: 12
                                    color: AppColors.textSecondary
                                    elide: Text.ElideRight
                                }
                            }
                        }
                    }
                }

                // No download endpoint in this installation: the test is unavailable rather than failing each time.
                Rectangle {
                    objectName: "speedTestUnavailable"
                    visible: !page.available
                    Layout.fillWidth: true
                    implicitHeight: unavailableRow.implicitHeight + 24
                    radius: 10
                    color: AppColors.surfaceVariant
                    RowLayout {
                        id: unavailableRow
                        anchors.fill: parent
                        anchors.margins: 12
                        spacing: 8
                        MaterialIcon { Layout.alignment: Qt.AlignTop; name: "cloud_off"; size: 20; color: AppColors.textSecondary }
                        Column {
                            Layout.fillWidth: true
                            spacing: 2
                            Text {
                                horizontalAlignment: Text.AlignLeft
                                width: parent.width
                                text: S.speedTestUnavailable
                                color: AppColors.textPrimary
                                font.family: AppTextStyles.bodyMedium.family
                                font.pixelSize: 14
                                font.weight: Font.DemiBold
                                wrapMode: Text.Wrap
                            }
                            Text {
                                horizontalAlignment: Text.AlignLeft
                                width: parent.width
                                text: S.speedTestUnavailableDesc
                                color: AppColors.textSecondary
                                font.family: AppTextStyles.bodyMedium.family
                                font.pixelSize: 13
                                wrapMode: Text.Wrap
                            }
                        }
                    }
                }

                Rectangle {
                    objectName: "speedTestError"
                    visible: page.errorText !== ""
                    Layout.fillWidth: true
                    implicitHeight: errorRow.implicitHeight + 24
                    radius: 10
                    color: Qt.rgba(1, 0x5C / 255, 0x5C / 255, 0.15)
                    RowLayout {
                        id: errorRow
                        anchors.fill: parent
                        anchors.margins: 12
                        spacing: 8
                        MaterialIcon { name: "error_outline"; size: 20; color: "#FF5C5C" }
                        Text {
                            horizontalAlignment: Text.AlignLeft
                            Layout.fillWidth: true
                            text: page.errorText
                            textFormat: Text.PlainText
                            color: "#FF5C5C"
                            font.family: AppTextStyles.bodyMedium.family
                            font.pixelSize: 14
                            wrapMode: Text.Wrap
                        }
                    }
                }

                Rectangle {
                    objectName: "speedTestInfo"
                    visible: page.infoText !== "" && !page.running
                    Layout.fillWidth: true
                    implicitHeight: infoRow.implicitHeight + 24
                    radius: 10
                    color: Qt.rgba(0x4A / 255, 0x9E / 255, 1, 0.12)
                    RowLayout {
                        id: infoRow
                        anchors.fill: parent
                        anchors.margins: 12
                        spacing: 8
                        MaterialIcon { name: "info_outline"; size: 20; color: "#4A9EFF" }
                        Text {
                            horizontalAlignment: Text.AlignLeft
                            Layout.fillWidth: true
                            text: page.infoText
                            color: "#4A9EFF"
                            font.family: AppTextStyles.bodyMedium.family
                            font.pixelSize: 14
                            wrapMode: Text.Wrap
                        }
                    }
                }

                RowLayout {
                    Layout.alignment: Qt.AlignHCenter
                    spacing: 12
                    Button {
                        id: startButton
                        objectName: "speedTestStart"
                        Layout.preferredWidth: 200
                        Layout.preferredHeight: 52
                        enabled: !page.running && page.available
                        flat: !enabled
                        onClicked: page.start()
                        background: Rectangle {
                            radius: 26
                            color: !startButton.enabled ? AppColors.surfaceVariant
                                                : (startButton.down ? Qt.darker(AppColors.primary, 1.15) : AppColors.primary)
                        }
                        contentItem: RowLayout {
                            spacing: 8
                            Item { Layout.fillWidth: true }
                            BusyIndicator {
                                visible: page.running
                                running: page.running
                                Layout.preferredWidth: 18
                                Layout.preferredHeight: 18
                            }
                            Text {
                                horizontalAlignment: Text.AlignLeft
                                text: page.running ? S.speedTestRunning : S.startTest
                                color: !startButton.enabled ? AppColors.textSecondary : "white"
                                font.family: AppTextStyles.titleMedium.family
                                font.pixelSize: 15
                                font.weight: Font.DemiBold
                                elide: Text.ElideRight
                                Layout.maximumWidth: 150
                            }
                            Item { Layout.fillWidth: true }
                        }
                    }
                    Button {
                        id: stopButton
                        objectName: "speedTestStop"
                        visible: page.running
                        Layout.preferredHeight: 52
                        onClicked: page.cancel()
                        background: Rectangle {
                            radius: 26
                            color: stopButton.down ? Qt.rgba(1, 0x5C / 255, 0x5C / 255, 0.12) : "transparent"
                            border.width: 1.5
                            border.color: "#FF5C5C"
                        }
                        contentItem: RowLayout {
                            spacing: 6
                            MaterialIcon { name: "stop"; size: 20; color: "#FF5C5C" }
                            Text {
                                text: S.cancel
                                color: "#FF5C5C"
                                font.family: AppTextStyles.titleMedium.family
                                font.pixelSize: 15
                                font.weight: Font.DemiBold
                            }
                        }
                        leftPadding: 18
                        rightPadding: 18
                    }
                }

                ColumnLayout {
                    objectName: "speedTestHistory"
                    visible: page.history.count > 0
                    Layout.fillWidth: true
                    Layout.topMargin: 8
                    spacing: 8
                    Text {
                        text: S.speedTestHistory
                        color: AppColors.primary
                        font.family: AppTextStyles.titleMedium.family
                        font.pixelSize: 13
                        font.weight: Font.DemiBold
                        font.letterSpacing: 1.2
                    }
                    Repeater {
                        model: page.history
                        delegate: Rectangle {
                            id: historyTile
                            required property string age
                            required property int ping
                            required property string download
                            required property int jitter
                            required property int pingRating
                            required property int jitterRating
                            objectName: "speedTestHistoryTile"
                            Layout.fillWidth: true
                            implicitHeight: 60
                            radius: 12
                            color: AppColors.surface
                            RowLayout {
                                anchors.fill: parent
                                anchors.leftMargin: 12
                                anchors.rightMargin: 12
                                spacing: 10
                                MaterialIcon { name: "history"; size: 20; color: AppColors.textSecondary }
                                Text {
                                    horizontalAlignment: Text.AlignLeft
                                    Layout.fillWidth: true
                                    text: historyTile.age
                                    color: AppColors.textPrimary
                                    font.family: AppTextStyles.bodyMedium.family
                                    font.pixelSize: 13
                                    elide: Text.ElideRight
                                }
                                Repeater {
                                    model: [
                                        { label: "Ping", value: historyTile.ping + " ms", color: screen.ratingColors[historyTile.pingRating] },
                                        { label: "DL", value: historyTile.download, color: AppColors.primary },
                                        { label: "Jitter", value: historyTile.jitter + " ms", color: screen.ratingColors[historyTile.jitterRating] }
                                    ]
                                    delegate: Column {
                                        id: figure
                                        required property var modelData
                                        Layout.preferredWidth: 58
                                        Text {
                                            width: parent.width
                                            horizontalAlignment: Text.AlignHCenter
                                            text: figure.modelData.value
                                            font.family: "JetBrains Mono"
                                            font.pixelSize: 12
                                            font.weight: Font.DemiBold
                                            color: figure.modelData.color
                                            fontSizeMode: Text.HorizontalFit
                                            minimumPixelSize: 8
                                        }
                                        Text {
                                            width: parent.width
                                            horizontalAlignment: Text.AlignHCenter
                                            text: figure.modelData.label
                                            font.pixelSize: 10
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
    }
}
