pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvalune

// The provider choice sheet of the help link: answers with the chosen tab; a cancel, Escape or a
// tap outside answers nothing.
Popup {
    id: sheet
    objectName: "providerGuideSheet"

    signal chosen(int tab)

    modal: true
    width: parent ? Math.min(parent.width, 560) : 400
    x: parent ? (parent.width - width) / 2 : 0
    // 1 while hidden below the page, 0 when fully up: the panel slides, the popup stays in place.
    property real slide: 0
    // From the implicit height: the popup would otherwise clamp its height to the room below an older y.
    y: parent ? Math.max(0, parent.height - implicitHeight) : 0
    padding: 0
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    background: Item {}

    enter: Transition { NumberAnimation { property: "slide"; from: 1; to: 0; duration: 220; easing.type: Easing.OutCubic } }
    exit: Transition { NumberAnimation { property: "slide"; from: 0; to: 1; duration: 180; easing.type: Easing.InCubic } }
    onOpened: options.itemAt(0).forceActiveFocus()

    function choose(tab) {
        close()
        chosen(tab)
    }

    contentItem: Rectangle {
        transform: Translate { y: sheet.slide * sheet.height }
        implicitHeight: column.implicitHeight + 32
        color: AppColors.surface
        radius: 20
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 20; color: parent.color }

        ColumnLayout {
            id: column
            anchors.fill: parent
            anchors.margins: 16
            spacing: 10
            Rectangle {
                Layout.alignment: Qt.AlignHCenter
                width: 40
                height: 4
                radius: 2
                color: AppColors.withAlpha(AppColors.textSecondary, 0.4)
            }
            Text {
                Layout.fillWidth: true
                Layout.topMargin: 6
                text: "Quel type de source avez-vous ?"
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                color: AppColors.textPrimary
                font.pixelSize: AppTextStyles.titleMedium.font.pixelSize
                font.weight: Font.DemiBold
            }
            Text {
                Layout.fillWidth: true
                text: "Choisissez selon ce que votre fournisseur vous a communiqué."
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                color: AppColors.textSecondary
                font.pixelSize: AppTextStyles.bodySmall.font.pixelSize
            }
            Repeater {
                id: options
                model: [
                    { name: "sheetXtream", icon: "vpn_key", tint: "#4A9EFF", tab: 0, title: "J'ai une URL + identifiant + mot de passe",
                      description: "Le plus courant. Votre fournisseur vous a donné un lien, un nom d'utilisateur et un mot de passe." },
                    { name: "sheetM3u", icon: "link", tint: "#8B5CF6", tab: 2, title: "J'ai un lien .m3u ou .m3u8",
                      description: "Un fichier playlist ou un lien direct vers une liste de contenus." },
                    { name: "sheetPortal", icon: "router", tint: "#22C55E", tab: 1, title: "J'ai un portail web + adresse MAC",
                      description: "Votre fournisseur utilise un portail avec une adresse MAC de votre appareil." }
                ]
                delegate: ProviderGuideCard {
                    required property var modelData
                    objectName: modelData.name
                    Layout.fillWidth: true
                    icon: modelData.icon
                    tint: modelData.tint
                    title: modelData.title
                    description: modelData.description
                    tileSize: 44
                    trailingIcon: "arrow_forward"
                    onActivated: sheet.choose(modelData.tab)
                }
            }
            Button {
                id: cancel
                objectName: "sheetCancel"
                Layout.alignment: Qt.AlignHCenter
                text: "Annuler"
                flat: true
                font.capitalization: Font.MixedCase
                onClicked: sheet.close()
            }
        }
    }
}
