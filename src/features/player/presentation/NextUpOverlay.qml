import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Korvalune

// The card that announces the next episode near the end of one: it slides in from the right and the
// next episode starts when its 10 s countdown (kept by the screen's controller) runs out.
Rectangle {
    id: card
    objectName: "nextUpOverlay"

    property string title
    property int countdown: 10
    signal playNext()
    signal cancel()

    width: 340
    height: column.implicitHeight + 32
    radius: 16
    color: Qt.rgba(0.08, 0.08, 0.1, 0.94)
    border.width: 1
    border.color: Qt.rgba(1, 1, 1, 0.12)

    transform: Translate { id: slide; x: card.width * 1.2 }
    Component.onCompleted: slideIn.start()
    NumberAnimation {
        id: slideIn
        target: slide
        property: "x"
        from: card.width * 1.2
        to: 0
        duration: 400
        easing.type: Easing.OutCubic
    }

    Column {
        id: column
        anchors.fill: parent
        anchors.margins: 16
        spacing: 10

        MaterialIcon { name: "play_circle_filled"; size: 40; color: AppColors.primary }
        ProgressBar {
            objectName: "nextUpProgress"
            width: parent.width
            from: 0
            to: 10
            value: card.countdown
        }
        Text {
            objectName: "nextUpCountdown"
            text: "Suivant dans " + card.countdown + " s"
            color: AppColors.primary
            font.pixelSize: 13
            font.weight: Font.DemiBold
        }
        Text {
            objectName: "nextUpTitle"
            horizontalAlignment: Text.AlignLeft
            width: parent.width
            text: card.title
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 16
            font.weight: Font.DemiBold
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
        Row {
            spacing: 8
            Button {
                objectName: "nextUpPlayNow"
                text: "Lire maintenant"
                icon.name: ""
                palette.button: AppColors.primary
                palette.buttonText: "white"
                onClicked: card.playNext()
                contentItem: Row {
                    spacing: 6
                    MaterialIcon { name: "play_arrow"; size: 18; color: "white"; anchors.verticalCenter: parent.verticalCenter }
                    Text {
                        text: "Lire maintenant"
                        color: "white"
                        font.pixelSize: 14
                        font.weight: Font.DemiBold
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
                background: Rectangle { radius: 8; color: AppColors.primary; implicitHeight: 36 }
            }
            Button {
                id: cancelButton
                objectName: "nextUpCancel"
                text: "Annuler"
                flat: true
                onClicked: card.cancel()
                contentItem: Text {
                    text: "Annuler"
                    color: Qt.rgba(1, 1, 1, 0.8)
                    font.pixelSize: 14
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                background: Rectangle { radius: 8; color: cancelButton.down ? Qt.rgba(1, 1, 1, 0.12) : "transparent"; implicitHeight: 36 }
            }
        }
    }
}
