import QtQuick
import QtQuick.Templates as T
import Korvalune

// Stands in for the whole app when start-up could not read the database file: what happened, which file,
// that it was left as it was, and how to start afresh. A French page of the system's own, like the
// view of a failed screen, and never mirrored.
Rectangle {
    id: page
    property string path: DatabaseFailure.path
    property string reason: DatabaseFailure.reason
    // A file the app may read but not write needs its rights back, not a fresh start.
    property bool readOnly: DatabaseFailure.readOnly

    color: AppColors.background
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true

    Flickable {
        id: scroller
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(height, column.implicitHeight + 64)
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column
            x: (scroller.width - width) / 2
            y: Math.max(32, (scroller.height - implicitHeight) / 2)
            width: Math.min(page.width - 48, 560)
            spacing: 16

            MaterialIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                name: "error_outline"
                size: 56
                color: AppColors.error
            }
            Text {
                objectName: "databaseErrorTitle"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: "Impossible d'ouvrir la base de données"
                font: AppTextStyles.titleLarge.font
                color: AppColors.textPrimary
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                objectName: "databaseErrorExplanation"
                text: page.readOnly
                      ? "Korvalune peut lire son fichier de données mais pas y écrire : le fichier, son dossier ou le "
                        + "disque qui le contient est en lecture seule. L'app ne peut pas démarrer sans pouvoir enregistrer."
                      : "Korvalune n'arrive pas à lire son fichier de données : ce n'est pas une base de données, "
                        + "il est endommagé ou incomplet, ou il n'est pas accessible. L'app ne peut pas démarrer avec ce fichier."
                font: AppTextStyles.bodyMedium.font
                color: AppColors.textSecondary
            }
            Rectangle {
                width: parent.width
                height: fileBox.implicitHeight + 24
                radius: 8
                color: AppColors.surface
                border.color: AppColors.withAlpha(AppColors.error, 0.4)
                border.width: 1
                Column {
                    id: fileBox
                    anchors.fill: parent
                    anchors.margins: 12
                    spacing: 6
                    Text {
                        text: "Fichier :"
                        font: AppTextStyles.bodySmall.font
                        color: AppColors.textSecondary
                    }
                    TextEdit {
                        objectName: "databaseErrorPath"
                        width: parent.width
                        text: page.path
                        textFormat: TextEdit.PlainText
                        readOnly: true
                        selectByMouse: true
                        wrapMode: TextEdit.WrapAnywhere
                        font.family: "JetBrains Mono"
                        font.pixelSize: 13
                        color: AppColors.textPrimary
                        selectionColor: AppColors.accent
                    }
                }
            }
            // SQLite's own words are for whoever helps the user: folded away, and in the log.
            Column {
                id: details
                objectName: "databaseErrorDetails"
                width: parent.width
                visible: page.reason !== ""
                spacing: 6
                property bool open: false
                T.AbstractButton {
                    id: detailsToggle
                    objectName: "databaseErrorDetailsToggle"
                    anchors.horizontalCenter: parent.horizontalCenter
                    implicitWidth: toggleRow.implicitWidth + 8
                    implicitHeight: toggleRow.implicitHeight + 8
                    focusPolicy: Qt.StrongFocus
                    onClicked: details.open = !details.open
                    contentItem: Row {
                        id: toggleRow
                        spacing: 4
                        MaterialIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: details.open ? "expand_less" : "expand_more"
                            size: 18
                            color: AppColors.textSecondary
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: "Détails techniques"
                            font: AppTextStyles.bodySmall.font
                            color: AppColors.textSecondary
                        }
                    }
                }
                TextEdit {
                    objectName: "databaseErrorReason"
                    width: parent.width
                    visible: details.open
                    text: page.reason
                    textFormat: TextEdit.PlainText
                    readOnly: true
                    selectByMouse: true
                    wrapMode: TextEdit.WrapAnywhere
                    font.family: "JetBrains Mono"
                    font.pixelSize: 12
                    color: AppColors.textSecondary
                    selectionColor: AppColors.accent
                }
            }
            Text {
                objectName: "databaseErrorUntouched"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: "Ce fichier a été laissé tel quel : rien n'y a été écrit ni effacé."
                font: AppTextStyles.bodyMedium.font
                color: AppColors.textPrimary
            }
            Text {
                objectName: "databaseErrorAdvice"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: page.readOnly
                      ? "Fermez l'app, rendez ce fichier et son dossier modifiables par votre compte (propriétés du "
                        + "fichier, case « Lecture seule » décochée, ou droits d'écriture), puis relancez l'app. "
                        + "Vos profils, vos favoris et votre historique sont toujours dans ce fichier."
                      : "Pour repartir d'une base vide : fermez l'app, déplacez ce fichier dans un autre dossier "
                        + "(ou renommez-le), puis relancez l'app. Gardez l'ancien fichier : il contient vos profils, "
                        + "vos favoris et votre historique."
                font: AppTextStyles.bodySmall.font
                color: AppColors.textSecondary
            }
        }
    }
}
