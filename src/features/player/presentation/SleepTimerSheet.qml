pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Korvalune

// Starts, replaces or cancels the sleep timer. The time left is the one at opening; it does not count down.
PlayerBottomSheet {
    id: sheet
    objectName: "sleepTimerSheet"

    property var timer: PlayerServices.sleepTimer
    property bool wasActive: false
    property string remainingAtOpening: ""
    // The controls' hide delay goes on while this sheet is open.
    holdsControls: false
    Component.onCompleted: {
        wasActive = timer ? timer.active : false
        remainingAtOpening = timer ? timer.remainingFormatted : ""
    }

    Row {
        spacing: 10
        MaterialIcon { name: "bedtime"; size: 22; color: "#FF8B5CF6"; anchors.verticalCenter: parent.verticalCenter }
        Text {
            text: S.sleepTimer
            color: AppColors.textPrimary
            font.pixelSize: 18
            font.weight: Font.DemiBold
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    Rectangle {
        objectName: "sleepTimerActiveBox"
        visible: sheet.wasActive
        width: parent.width
        height: 52
        radius: 10
        color: Qt.rgba(0x8B / 255, 0x5C / 255, 0xF6 / 255, 0.15)
        Row {
            anchors.left: parent.left
            anchors.leftMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 10
            MaterialIcon { name: "timer"; size: 20; color: "#FF8B5CF6"; anchors.verticalCenter: parent.verticalCenter }
            Text {
                text: S.stopIn(sheet.remainingAtOpening)
                color: AppColors.textPrimary
                font.pixelSize: 15
                anchors.verticalCenter: parent.verticalCenter
            }
        }
        Button {
            id: cancelButton
            objectName: "sleepTimerCancel"
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: S.cancel
            background: Rectangle {
                radius: 6
                color: cancelButton.down || cancelButton.hovered ? Qt.rgba(1, 0.36, 0.36, 0.15) : "transparent"
            }
            contentItem: Text {
                text: S.cancel
                color: "#FFFF5C5C"
                font.pixelSize: 14
                font.weight: Font.DemiBold
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            onClicked: {
                if (sheet.timer) sheet.timer.cancel()
                sheet.close()
            }
        }
    }

    Flow {
        width: parent.width
        spacing: 8
        Repeater {
            model: [
                { minutes: 15, label: S.sleepTimer15 }, { minutes: 30, label: S.sleepTimer30 },
                { minutes: 45, label: S.sleepTimer45 }, { minutes: 60, label: S.sleepTimer60 },
                { minutes: 90, label: S.sleepTimer90 }, { minutes: 120, label: S.sleepTimer120 }
            ]
            PlayerChoiceChip {
                id: chip
                required property var modelData
                objectName: "sleepChip" + modelData.minutes
                text: modelData.label
                onClicked: {
                    if (sheet.timer) sheet.timer.start(chip.modelData.minutes * 60)
                    sheet.close()
                }
            }
        }
    }
}
