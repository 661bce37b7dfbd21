pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvalune

// Runs the network checks one after another and says what failed and what to try. Reached by its route
// only; its texts are fixed French texts.
Rectangle {
    id: screen
    objectName: "networkDiagnosticScreen"
    color: AppColors.background

    property alias page: page
    readonly property var statusColors: [AppColors.textSecondary, "#4A9EFF", "#4CAF50", "#FF5C5C", "#FFA726"]
    readonly property var statusIcons: ["radio_button_unchecked", "", "check_circle", "cancel", "warning"]

    NetworkDiagnosticPage { id: page }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.preferredHeight: 56
            spacing: 4
            ToolButton {
                objectName: "diagnosticBack"
                Layout.leftMargin: 4
                contentItem: MaterialIcon { name: LayoutMirroring.enabled ? "arrow_forward" : "arrow_back"; color: AppColors.textPrimary }
                onClicked: AppRouter.pop()
            }
            Text {
                horizontalAlignment: Text.AlignLeft
                Layout.fillWidth: true
                text: "Diagnostic réseau"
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
            contentHeight: body.implicitHeight + 32

            ColumnLayout {
                id: body
                x: Math.max(16, (flick.width - width) / 2)
                y: 8
                width: Math.min(flick.width - 32, 640)
                spacing: 10

                Repeater {
                    model: page.tests
                    delegate: Rectangle {
                        id: card
                        objectName: "diagnosticCheck" + index
                        required property int index
                        required property string name
                        required property string icon
                        required property int status
                        required property string detail
                        readonly property color tint: screen.statusColors[status]
                        Layout.fillWidth: true
                        implicitHeight: Math.max(64, cardRow.implicitHeight + 24)
                        radius: 14
                        color: AppColors.surface
                        border.width: status === 0 ? 0 : 1
                        border.color: Qt.rgba(tint.r, tint.g, tint.b, 0.35)
                        RowLayout {
                            id: cardRow
                            anchors.fill: parent
                            anchors.leftMargin: 16
                            anchors.rightMargin: 16
                            spacing: 12
                            MaterialIcon { name: card.icon; size: 24; color: "#4A9EFF" }
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 2
                                Text {
                                    horizontalAlignment: Text.AlignLeft
                                    Layout.fillWidth: true
                                    text: card.name
                                    color: AppColors.textPrimary
                                    font.family: AppTextStyles.titleMedium.family
                                    font.pixelSize: 15
                                    font.weight: Font.DemiBold
                                    elide: Text.ElideRight
                                }
                                Text {
                                    objectName: "diagnosticDetail" + card.index
                                    horizontalAlignment: Text.AlignLeft
                                    visible: card.detail !== ""
                                    Layout.fillWidth: true
                                    text: card.detail
                                    textFormat: Text.PlainText
                                    color: card.tint
                                    font.family: AppTextStyles.bodySmall.family
                                    font.pixelSize: 13
                                    wrapMode: Text.Wrap
                                }
                            }
                            Item {
                                Layout.preferredWidth: 24
                                Layout.preferredHeight: 24
                                BusyIndicator {
                                    anchors.fill: parent
                                    visible: card.status === 1
                                    running: visible
                                }
                                MaterialIcon {
                                    anchors.fill: parent
                                    visible: card.status !== 1
                                    name: screen.statusIcons[card.status]
                                    size: 24
                                    color: card.tint
                                }
                            }
                        }
                    }
                }

                Rectangle {
                    objectName: "diagnosticTips"
                    visible: page.tips.length > 0
                    Layout.fillWidth: true
                    Layout.topMargin: 6
                    implicitHeight: tipsColumn.implicitHeight + 28
                    radius: 14
                    color: Qt.rgba(1, 0x5C / 255, 0x5C / 255, 0.08)
                    border.width: 1
                    border.color: Qt.rgba(1, 0x5C / 255, 0x5C / 255, 0.3)
                    ColumnLayout {
                        id: tipsColumn
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.top: parent.top
                        anchors.margins: 14
                        spacing: 8
                        RowLayout {
                            spacing: 8
                            MaterialIcon { name: "tips_and_updates"; size: 20; color: "#FF5C5C" }
                            Text {
                                horizontalAlignment: Text.AlignLeft
                                Layout.fillWidth: true
                                text: "Conseils de dépannage"
                                color: "#FF5C5C"
                                font.family: AppTextStyles.titleMedium.family
                                font.pixelSize: 15
                                font.weight: Font.DemiBold
                                elide: Text.ElideRight
                            }
                        }
                        Repeater {
                            model: page.tips
                            delegate: Text {
                                horizontalAlignment: Text.AlignLeft
                                required property string modelData
                                objectName: "diagnosticTip"
                                Layout.fillWidth: true
                                text: "• " + modelData
                                color: AppColors.textPrimary
                                font.family: AppTextStyles.bodyMedium.family
                                font.pixelSize: 14
                                wrapMode: Text.Wrap
                            }
                        }
                    }
                }
            }
        }

        Button {
            id: runButton
            objectName: "diagnosticRun"
            Layout.fillWidth: true
            Layout.maximumWidth: 640
            Layout.alignment: Qt.AlignHCenter
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.topMargin: 8
            Layout.bottomMargin: 16
            Layout.preferredHeight: 48
            enabled: !page.running
            onClicked: page.runAll()
            background: Rectangle {
                radius: 12
                color: runButton.down ? Qt.darker("#4A9EFF", 1.15) : "#4A9EFF"
                opacity: runButton.enabled ? 1 : 0.5
            }
            contentItem: RowLayout {
                spacing: 8
                Item { Layout.fillWidth: true }
                BusyIndicator {
                    visible: page.running
                    running: visible
                    Layout.preferredWidth: 18
                    Layout.preferredHeight: 18
                    palette.dark: "white"
                }
                MaterialIcon { visible: !page.running; name: "play_arrow"; size: 22; color: "white" }
                Text {
                    text: page.running ? "Diagnostic en cours…" : "Lancer le diagnostic"
                    color: "white"
                    font.family: AppTextStyles.titleMedium.family
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                    elide: Text.ElideRight
                }
                Item { Layout.fillWidth: true }
            }
        }
    }
}
