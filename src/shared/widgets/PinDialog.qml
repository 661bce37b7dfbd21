pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Korvalune

// The PIN pad: four dots, a number pad, and the keyboard's digits, Backspace and Escape wherever
// the focus is in it. The pad's keys are buttons: arrows and the select keys enter a PIN without a
// keyboard; "1" has the focus when it opens. Its rules live in the controller; an outside click does
// not close it.
Popup {
    id: dialog
    required property PinDialogController controller

    readonly property color errorRed: "#FF5C5C"
    readonly property color accentBlue: "#4A9EFF"
    property Item firstKey: null

    modal: true
    closePolicy: Popup.NoAutoClose
    anchors.centerIn: Overlay.overlay
    padding: 24
    background: Rectangle { color: AppColors.surface; radius: 16 }

    onOpened: if (firstKey) firstKey.forceActiveFocus()
    onClosed: if (controller && !controller.closed) controller.cancel()

    Connections {
        target: dialog.controller
        function onFinished() { dialog.close() }
    }

    // The keys no control of the pad uses reach the pad itself.
    contentItem: Column {
        spacing: 0
        Keys.onPressed: (event) => {
            if (event.key >= Qt.Key_0 && event.key <= Qt.Key_9) {
                dialog.controller.pressDigit(event.key - Qt.Key_0)
                event.accepted = true
            } else if (event.key === Qt.Key_Backspace) {
                dialog.controller.pressDelete()
                event.accepted = true
            } else if (event.key === Qt.Key_Escape) {
                dialog.controller.cancel()
                event.accepted = true
            }
        }

        Text {
            objectName: "pinTitle"
            anchors.horizontalCenter: parent.horizontalCenter
            text: dialog.controller.title
            textFormat: Text.PlainText
            color: AppColors.textPrimary
            font: AppTextStyles.titleMedium.font
        }
        Item { width: 1; height: 4 }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, 280)
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: dialog.controller.subtitle
            textFormat: Text.PlainText
            color: AppColors.textSecondary
            font: AppTextStyles.bodySmall.font
        }
        Item { width: 1; height: 20 }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            Repeater {
                model: 4
                Item {
                    id: dotCell
                    required property int index
                    width: 32; height: 16
                    Rectangle {
                        objectName: "pinDot" + dotCell.index
                        anchors.centerIn: parent
                        width: 16; height: 16; radius: 8
                        color: dialog.controller.errorFlag ? dialog.errorRed
                             : dotCell.index < dialog.controller.entryLength ? dialog.accentBlue : AppColors.surfaceVariant
                        border.width: 1
                        border.color: dialog.controller.errorFlag ? dialog.errorRed : Qt.rgba(0.29, 0.62, 1.0, 0.5)
                    }
                }
            }
        }
        Item { width: 1; height: 8; visible: dialog.controller.errorFlag }
        Text {
            objectName: "pinError"
            visible: dialog.controller.errorFlag
            anchors.horizontalCenter: parent.horizontalCenter
            horizontalAlignment: Text.AlignHCenter
            text: dialog.controller.errorText
            textFormat: Text.PlainText
            color: dialog.errorRed
            font: AppTextStyles.bodySmall.font
        }
        Item { width: 1; height: 24 }
        Grid {
            anchors.horizontalCenter: parent.horizontalCenter
            columns: 3
            rowSpacing: 8
            Repeater {
                id: pad
                model: ["1", "2", "3", "4", "5", "6", "7", "8", "9", "", "0", "del"]
                Item {
                    id: keyCell
                    required property string modelData
                    required property int index
                    width: 64; height: 52
                    T.AbstractButton {
                        id: key
                        objectName: keyCell.modelData === "del" ? "pinDelete" : "pinKey" + keyCell.modelData
                        visible: keyCell.modelData !== ""
                        anchors.centerIn: parent
                        width: 52; height: 52
                        focusPolicy: Qt.StrongFocus
                        Component.onCompleted: if (keyCell.index === 0) dialog.firstKey = key
                        background: Rectangle {
                            radius: 12
                            color: key.down ? AppColors.surfaceVariant : "transparent"
                        }
                        contentItem: Text {
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            text: keyCell.modelData === "del" ? "⌫" : keyCell.modelData
                            color: AppColors.textPrimary
                            font.pixelSize: 22
                        }
                        onClicked: {
                            if (keyCell.modelData === "del") dialog.controller.pressDelete()
                            else dialog.controller.pressDigit(Number(keyCell.modelData))
                        }
                    }
                }
            }
        }
        Item { width: 1; height: 12 }
        Button {
            objectName: "pinCancel"
            anchors.horizontalCenter: parent.horizontalCenter
            flat: true
            text: S.cancel
            onClicked: dialog.controller.cancel()
        }
    }
}
