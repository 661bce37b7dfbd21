import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvalune

// The public address, place and provider of this machine, from the geolocation service; an installation
// without its address says the information is unavailable and offers no retry.
Rectangle {
    id: root

    property bool compact: false
    // Tests hand in their own loader; otherwise the card makes one and loads when shown.
    property GeoInfoLoader loader: ownLoader

    readonly property color successColor: typeof AppColors !== "undefined" ? AppColors.success : "#22C55E"
    readonly property color primaryColor: typeof AppColors !== "undefined" ? AppColors.primary : "#4A9EFF"
    readonly property color secondaryText: typeof AppColors !== "undefined" ? AppColors.textSecondary : "#9CA3AF"
    readonly property color mainText: typeof AppColors !== "undefined" ? AppColors.textPrimary : "#F3F4F6"
    readonly property real padding: compact ? 12 : 16

    color: typeof AppColors !== "undefined" ? AppColors.surface : "#1F2937"
    radius: 12
    border.width: loader.hasInfo && loader.isProxy && !loader.loading ? 1 : 0
    border.color: successColor
    implicitWidth: 320
    implicitHeight: content.implicitHeight + 2 * padding

    GeoInfoLoader { id: ownLoader }
    Component.onCompleted: if (loader === ownLoader) ownLoader.load()

    Item {
        id: content
        anchors.fill: parent
        anchors.margins: root.padding
        implicitHeight: !root.loader.available ? unavailableView.implicitHeight
                      : root.loader.loading ? spinner.implicitHeight
                      : root.loader.failed ? failedView.implicitHeight : loaded.implicitHeight

        BusyIndicator {
            id: spinner
            objectName: "geoSpinner"
            visible: root.loader.loading
            running: visible
            anchors.centerIn: parent
            implicitWidth: 24
            implicitHeight: 24
            palette.dark: root.primaryColor
        }

        RowLayout {
            id: unavailableView
            objectName: "geoUnavailable"
            visible: !root.loader.available
            width: parent.width
            spacing: 8
            anchors.verticalCenter: parent.verticalCenter
            MaterialIcon { Layout.alignment: Qt.AlignTop; name: "cloud_off"; size: 20; color: root.secondaryText }
            Column {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignLeft
                    text: S.geoInfoUnavailable
                    color: root.mainText
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                    wrapMode: Text.Wrap
                }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignLeft
                    text: S.geoInfoUnavailableDesc
                    color: root.secondaryText
                    font.pixelSize: 13
                    wrapMode: Text.Wrap
                }
            }
        }

        Row {
            id: failedView
            objectName: "geoFailed"
            // As wide as the card, so a right-to-left row starts at the card's right edge.
            width: parent.width
            visible: root.loader.available && !root.loader.loading && root.loader.failed
            spacing: 8
            anchors.verticalCenter: parent.verticalCenter
            MaterialIcon { name: "wifi_off"; size: 20; color: root.secondaryText; anchors.verticalCenter: parent.verticalCenter }
            Text {
                text: "Impossible de charger les infos IP"
                textFormat: Text.PlainText
                color: root.secondaryText
                anchors.verticalCenter: parent.verticalCenter
            }
            ToolButton {
                objectName: "geoRetry"
                text: "\ue5d5" // refresh
                font.family: "Material Icons"
                onClicked: root.loader.load()
            }
        }

        Column {
            id: loaded
            visible: root.loader.available && !root.loader.loading && !root.loader.failed && root.loader.hasInfo
            width: parent.width
            spacing: 6

            Row {
                width: parent.width
                spacing: 10
                bottomPadding: root.compact ? 2 : 6 // with the column spacing: 8 / 12 under the first row
                Text {
                    text: root.loader.flagEmoji
                    textFormat: Text.PlainText
                    font.pixelSize: root.compact ? 24 : 28
                    anchors.verticalCenter: parent.verticalCenter
                }
                Column {
                    width: parent.width - 140
                    anchors.verticalCenter: parent.verticalCenter
                    Text {
                        objectName: "geoCountry"
                        horizontalAlignment: Text.AlignLeft
                        width: parent.width
                        text: root.loader.country
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: root.mainText
                        font.pixelSize: root.compact ? 14 : 16
                        font.weight: root.compact ? Font.Normal : Font.DemiBold
                    }
                    Text {
                        horizontalAlignment: Text.AlignLeft
                        width: parent.width
                        text: root.loader.city + ", " + root.loader.region
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: root.secondaryText
                        font.pixelSize: 12
                    }
                }
                Rectangle {
                    objectName: "geoVpnBadge"
                    visible: root.loader.isProxy
                    radius: 6
                    color: Qt.rgba(root.successColor.r, root.successColor.g, root.successColor.b, 0.15)
                    implicitWidth: badge.implicitWidth + 10
                    implicitHeight: badge.implicitHeight + 4
                    anchors.verticalCenter: parent.verticalCenter
                    Row {
                        id: badge
                        anchors.centerIn: parent
                        spacing: 3
                        MaterialIcon { name: "vpn_lock"; size: 12; color: root.successColor }
                        Text { text: "VPN"; color: root.successColor; font.pixelSize: 11; font.weight: Font.DemiBold }
                    }
                }
                ToolButton {
                    objectName: "geoRefresh"
                    text: "\ue5d5" // refresh
                    font.family: "Material Icons"
                    ToolTip.text: "Actualiser"
                    ToolTip.visible: hovered
                    anchors.verticalCenter: parent.verticalCenter
                    onClicked: root.loader.refresh()
                }
            }

            Row {
                width: parent.width
                spacing: 6
                MaterialIcon { name: "public"; size: 16; color: root.secondaryText }
                Text {
                    objectName: "geoIp"
                    text: "IP : " + root.loader.ip
                    textFormat: Text.PlainText
                    color: root.mainText
                    font.family: "JetBrains Mono"
                    font.pixelSize: 12
                }
            }

            Row {
                width: parent.width
                spacing: 6
                MaterialIcon { name: "cell_tower"; size: 16; color: root.secondaryText }
                Text {
                    horizontalAlignment: Text.AlignLeft
                    width: parent.width - 22
                    text: "FAI : " + root.loader.isp
                    textFormat: Text.PlainText
                    maximumLineCount: 1
                    elide: Text.ElideRight
                    color: root.secondaryText
                    font.pixelSize: 12
                }
            }
        }
    }
}
