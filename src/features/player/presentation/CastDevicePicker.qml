pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvalune

// The sheet that finds the receivers of the network and connects to one. It searches as it opens; a
// successful connection closes it, says so on the app's snack bar and reports the receiver's name through
// `connectedTo`. While connected it also holds the session's controls: the receiver in use, "Déconnecter",
// the playing stream to send (when opened from the player) and the other receivers to switch to.
Popup {
    id: sheet
    objectName: "castDevicePicker"

    signal connectedTo(string name)
    // Tests give their own controller; the sheet's own takes the container's service.
    property CastController cast: ownCast
    // The player's stream, "" when opened elsewhere (nothing to send then).
    property string streamUrl
    property bool isLive
    readonly property bool idle: !cast.searching && !cast.connecting
    // The room kept for the receivers: five rows, then the list scrolls.
    readonly property int bodyHeight: 320

    modal: true
    width: parent ? Math.min(parent.width, 560) : 400
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? Math.max(0, parent.height - height) : 0
    height: Math.min(parent ? parent.height * 0.8 : 480, panel.implicitHeight)
    padding: 0
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    background: Item {}

    CastController { id: ownCast }
    Connections {
        target: sheet.cast
        function onConnectSucceeded(name) {
            sheet.close()
            AppNotice.show("Connecté à " + name, "success", 4000)
            sheet.connectedTo(name)
        }
    }
    onOpened: sheet.cast.discover()

    contentItem: Rectangle {
        id: panel
        implicitHeight: column.implicitHeight + 32
        // The player's sheets: dark, light and grey sheet colours.
        color: AppColors.mode === 1 ? "#FFFFFF" : (AppColors.mode === 2 ? "#3A3A40" : "#141420")
        radius: 20
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 20; color: parent.color }

        ColumnLayout {
            id: column
            anchors.fill: parent
            anchors.margins: 16
            spacing: 12

            Rectangle {
                Layout.alignment: Qt.AlignHCenter
                width: 40
                height: 4
                radius: 2
                color: AppColors.withAlpha(AppColors.textSecondary, 0.4)
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 10
                MaterialIcon { name: "cast"; size: 24; color: AppColors.primary }
                Text {
                    horizontalAlignment: Text.AlignLeft
                    Layout.fillWidth: true
                    text: "Diffuser sur un appareil"
                    elide: Text.ElideRight
                    color: AppColors.textPrimary
                    font.family: AppTextStyles.titleMedium.font.family
                    font.pixelSize: AppTextStyles.titleMedium.font.pixelSize
                    font.weight: Font.DemiBold
                }
                Button {
                    id: disconnectButton
                    objectName: "castDisconnect"
                    visible: sheet.cast.connected
                    flat: true
                    text: "Déconnecter"
                    // Drawn here: the style's own text colour ignores a palette colour, and ending the
                    // session is no neutral action.
                    contentItem: Text {
                        objectName: "castDisconnectText"
                        text: disconnectButton.text
                        font: disconnectButton.font
                        color: "#F44336"
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }
                    onClicked: {
                        sheet.cast.disconnectDevice()
                        sheet.close()
                    }
                }
            }

            Rectangle {
                objectName: "castConnectedBox"
                visible: sheet.cast.connected
                Layout.fillWidth: true
                implicitHeight: connectedRow.implicitHeight + 24
                radius: 12
                color: Qt.rgba(0.3, 0.69, 0.31, 0.15)
                border.color: "#4CAF50"
                RowLayout {
                    id: connectedRow
                    anchors.fill: parent
                    anchors.margins: 12
                    spacing: 10
                    MaterialIcon { name: "cast_connected"; size: 22; color: "#4CAF50" }
                    Text {
                        objectName: "castConnectedText"
                        horizontalAlignment: Text.AlignLeft
                        Layout.fillWidth: true
                        text: "Connecté à " + sheet.cast.connectedName
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: "#4CAF50"
                        font.family: AppTextStyles.bodyMedium.font.family
                        font.pixelSize: 14
                        font.weight: Font.Medium
                    }
                    Button {
                        objectName: "castSendStream"
                        visible: sheet.streamUrl.length > 0
                        text: S.castThisStream
                        onClicked: {
                            sheet.cast.sendStream(sheet.streamUrl, sheet.isLive)
                            sheet.close()
                        }
                    }
                }
            }

            // The room of the list is kept from the start, whatever the area shows (the search, its
            // outcome, a connection under way): a sheet that grew when the search ended would move what
            // is under the pointer, and a press aimed at the stream's button would land on a receiver.
            Item {
                id: body
                objectName: "castBody"
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredHeight: sheet.bodyHeight
                Layout.minimumHeight: 120
                clip: true

                // While connecting: the receiver's name and a way out.
                ColumnLayout {
                    objectName: "castConnecting"
                    visible: sheet.cast.connecting
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 12
                    ProgressRing { Layout.alignment: Qt.AlignHCenter; running: sheet.cast.connecting && sheet.visible }
                    Text {
                        objectName: "castConnectingText"
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        text: S.castConnectingTo(sheet.cast.connectedName)
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: AppColors.textSecondary
                        font.family: AppTextStyles.bodyMedium.font.family
                        font.pixelSize: 14
                    }
                    Button {
                        objectName: "castCancelConnect"
                        Layout.alignment: Qt.AlignHCenter
                        flat: true
                        text: S.cancel
                        onClicked: sheet.cast.disconnectDevice()
                    }
                }

                // One of: searching, error, nothing found, the list.
                ColumnLayout {
                    objectName: "castSearching"
                    visible: sheet.cast.searching && !sheet.cast.connecting
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 12
                    ProgressRing { Layout.alignment: Qt.AlignHCenter; running: sheet.cast.searching && sheet.visible }
                    Text {
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        text: "Recherche d'appareils..."
                        color: AppColors.textSecondary
                        font.family: AppTextStyles.bodyMedium.font.family
                        font.pixelSize: 14
                    }
                }

                ColumnLayout {
                    objectName: "castError"
                    visible: sheet.idle && sheet.cast.errorText.length > 0
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 12
                    MaterialIcon { Layout.alignment: Qt.AlignHCenter; name: "error_outline"; size: 48; color: "#FF5C5C" }
                    Text {
                        objectName: "castErrorText"
                        Layout.fillWidth: true
                        text: sheet.cast.errorText
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        color: AppColors.textSecondary
                        font.family: AppTextStyles.bodyMedium.font.family
                        font.pixelSize: 14
                    }
                    Button {
                        objectName: "castRetry"
                        Layout.alignment: Qt.AlignHCenter
                        text: "Réessayer"
                        onClicked: sheet.cast.discover()
                    }
                }

                ColumnLayout {
                    objectName: "castNothingFound"
                    visible: sheet.idle && sheet.cast.errorText.length === 0 && deviceList.count === 0
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 10
                    MaterialIcon { Layout.alignment: Qt.AlignHCenter; name: "cast"; size: 64; color: AppColors.textSecondary }
                    Text {
                        Layout.alignment: Qt.AlignHCenter
                        text: "Aucun appareil trouvé"
                        color: AppColors.textPrimary
                        font.family: AppTextStyles.bodyMedium.font.family
                        font.pixelSize: 16
                        font.weight: Font.DemiBold
                    }
                    Text {
                        Layout.fillWidth: true
                        text: "Assurez-vous que votre Chromecast est sur le même réseau."
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        color: AppColors.textSecondary
                        font.family: AppTextStyles.bodyMedium.font.family
                        font.pixelSize: 13
                    }
                    Button {
                        objectName: "castSearchAgain"
                        Layout.alignment: Qt.AlignHCenter
                        flat: true
                        icon.name: ""
                        contentItem: Row {
                            spacing: 6
                            MaterialIcon { name: "refresh"; size: 18; color: AppColors.primary; anchors.verticalCenter: parent.verticalCenter }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: "Rechercher à nouveau"
                                color: AppColors.primary
                                font.family: AppTextStyles.bodyMedium.font.family
                                font.pixelSize: 14
                            }
                        }
                        onClicked: sheet.cast.discover()
                    }
                }

                ListView {
                    id: deviceList
                    objectName: "castDeviceList"
                    visible: sheet.idle && sheet.cast.errorText.length === 0 && count > 0
                    anchors.fill: parent
                    clip: true
                    model: sheet.cast.devices
                    delegate: ItemDelegate {
                        id: row
                        required property int index
                        required property string displayName
                        required property string host
                        required property string serviceName
                        // The receiver of the session: marked, and pressing it changes nothing.
                        readonly property bool inUse: sheet.cast.connected && serviceName === sheet.cast.deviceId
                        objectName: "castDevice" + index
                        width: ListView.view.width
                        focusPolicy: Qt.StrongFocus
                        onClicked: if (!row.inUse) sheet.cast.connectTo(row.index)
                        background: Rectangle {
                            radius: 10
                            color: row.down ? AppColors.withAlpha(AppColors.primary, 0.2)
                                            : (row.hovered || row.visualFocus ? AppColors.withAlpha(AppColors.textSecondary, 0.12)
                                                                              : "transparent")
                        }
                        contentItem: RowLayout {
                            spacing: 12
                            MaterialIcon { name: row.inUse ? "cast_connected" : "tv"; size: 24; color: row.inUse ? "#4CAF50" : AppColors.primary }
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 2
                                Text {
                                    horizontalAlignment: Text.AlignLeft
                                    Layout.fillWidth: true
                                    text: row.displayName
                                    textFormat: Text.PlainText
                                    elide: Text.ElideRight
                                    color: AppColors.textPrimary
                                    font.family: AppTextStyles.bodyMedium.font.family
                                    font.pixelSize: 15
                                }
                                Text {
                                    horizontalAlignment: Text.AlignLeft
                                    Layout.fillWidth: true
                                    text: row.host
                                    textFormat: Text.PlainText
                                    elide: Text.ElideRight
                                    color: AppColors.textSecondary
                                    font.family: AppTextStyles.bodySmall.font.family
                                    font.pixelSize: 12
                                }
                            }
                            MaterialIcon {
                                objectName: "castDeviceMark"
                                name: row.inUse ? "check" : "chevron_right"
                                size: 24
                                color: row.inUse ? "#4CAF50" : AppColors.textSecondary
                            }
                        }
                    }
                }
            }
        }
    }

    // A faint track and a bright head that goes round it.
    component ProgressRing: Item {
        id: ring
        property bool running
        implicitWidth: 36
        implicitHeight: 36
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: "transparent"
            border.width: 3
            border.color: AppColors.withAlpha(AppColors.primary, 0.25)
        }
        Item {
            anchors.fill: parent
            Rectangle { x: (parent.width - width) / 2; y: 0; width: 9; height: 9; radius: 4.5; color: AppColors.primary }
            RotationAnimator on rotation {
                from: 0
                to: 360
                duration: 1000
                loops: Animation.Infinite
                running: ring.running
            }
        }
    }
}
