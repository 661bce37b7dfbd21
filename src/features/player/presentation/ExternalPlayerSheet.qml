pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Korvalune

// Hands the stream to another program. Each row closes the sheet first; a failure is told on the app's
// snack bar, only while the screen that opened the sheet is still there.
PlayerBottomSheet {
    id: sheet
    objectName: "externalPlayerSheet"

    property string address
    property Item context: null
    // A launch outlives the sheet's closing; the sheet goes once the launch has answered.
    property bool launching: false
    keepAfterClose: true
    onClosed: if (!launching) destroy()

    ExternalPlayerLauncher {
        id: launcher
        objectName: "externalPlayerLauncher"
        onFinished: (outcome) => {
            const text = outcome === ExternalPlayerLauncher.VlcNotFound ? S.vlcNotFound
                       : outcome === ExternalPlayerLauncher.MxPlayerNotFound ? S.mxPlayerNotFound
                       : outcome === ExternalPlayerLauncher.CannotOpenStream ? S.cannotOpenStream : ""
            if (text.length > 0 && sheet.context) AppNotice.show(text, "error", 4000)
            sheet.destroy()
        }
    }

    // One row of the sheet: icon, label and a trailing chevron; pressing it runs `launch`.
    component ExternalPlayerTile: ItemDelegate {
        id: tile
        property string iconName
        property var launch
        width: parent ? parent.width : 0
        focusPolicy: Qt.StrongFocus
        background: Rectangle {
            radius: 8
            color: tile.down || tile.hovered ? AppColors.withAlpha(AppColors.primary, 0.18) : "transparent"
        }
        contentItem: Row {
            spacing: 14
            MaterialIcon { name: tile.iconName; size: 24; color: AppColors.primary; anchors.verticalCenter: parent.verticalCenter }
            Text {
                horizontalAlignment: Text.AlignLeft
                width: tile.width - 24 - 24 - 28 - tile.leftPadding - tile.rightPadding
                text: tile.text
                textFormat: Text.PlainText
                color: AppColors.textPrimary
                font.pixelSize: 15
                anchors.verticalCenter: parent.verticalCenter
            }
            MaterialIcon { name: "chevron_right"; size: 24; color: AppColors.textSecondary; anchors.verticalCenter: parent.verticalCenter }
        }
        onClicked: {
            sheet.launching = true
            sheet.close()
            tile.launch.call(tile, sheet.address)
        }
    }

    Text {
        text: S.openIn
        color: AppColors.textPrimary
        font.pixelSize: 18
        font.weight: Font.DemiBold
    }
    ExternalPlayerTile { objectName: "vlcTile"; iconName: "play_circle_outline"; text: "VLC"; launch: (a) => launcher.launchVlc(a) }
    ExternalPlayerTile { objectName: "mxPlayerTile"; iconName: "videocam"; text: "MX Player"; launch: (a) => launcher.launchMxPlayer(a) }
    ExternalPlayerTile { objectName: "defaultPlayerTile"; iconName: "open_in_browser"; text: S.defaultPlayer; launch: (a) => launcher.launchDefault(a) }
}
