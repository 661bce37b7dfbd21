pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Korvalune

// The channel organiser: the given channels in the saved order, dragged into a new one (or moved with
// Ctrl and the up and down arrows) and saved with "Enregistrer". Leaving it discards unsaved moves.
Rectangle {
    id: page
    objectName: "channelPicker"
    color: AppColors.background

    property alias channels: picker.channels
    readonly property alias controller: picker
    signal back()

    ChannelPickerController {
        id: picker
        onNotice: (text, kind, ms) => snack.show(text, kind, ms)
    }

    Rectangle {
        id: bar
        width: parent.width
        height: 56
        color: AppColors.surface
        LiveIconButton {
            id: backButton
            objectName: "pickerBack"
            anchors.left: parent.left
            anchors.leftMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            iconName: LayoutMirroring.enabled ? "arrow_forward" : "arrow_back"
            onClicked: page.back()
        }
        Text {
            horizontalAlignment: Text.AlignLeft
            anchors.left: backButton.right
            anchors.leftMargin: 8
            anchors.right: saveButton.left
            anchors.verticalCenter: parent.verticalCenter
            text: S.myChannels
            elide: Text.ElideRight
            color: AppColors.textPrimary
            font.family: AppTextStyles.titleLarge.family
            font.pixelSize: 20
            font.weight: Font.DemiBold
        }
        Button {
            id: saveButton
            objectName: "pickerSave"
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            flat: true
            text: "Enregistrer"
            enabled: picker.canSave
            opacity: enabled ? 1 : 0.5
            onClicked: picker.save()
        }
    }

    Text {
        objectName: "pickerEmpty"
        visible: picker.model.count === 0
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 480)
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: S.noFavoriteChannels
        color: AppColors.textSecondary
        font: AppTextStyles.bodyMedium.font
    }

    ListView {
        id: list
        objectName: "pickerList"
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        visible: picker.model.count > 0
        model: picker.model
        moveDisplaced: Transition { NumberAnimation { properties: "y"; duration: 150 } }
        delegate: Item {
            id: rowItem
            required property int index
            required property string name
            required property string logoUrl
            width: list.width
            height: 56
            z: handle.drag.active ? 10 : 1

            FocusableCard {
                id: rowBody
                objectName: "pickerRow"
                width: rowItem.width
                height: rowItem.height
                enlargeOnFocus: false
                radius: 8
                Keys.onPressed: (event) => {
                    if (!(event.modifiers & Qt.ControlModifier)) return
                    if (event.key === Qt.Key_Up && rowItem.index > 0) {
                        picker.move(rowItem.index, rowItem.index - 1)
                        event.accepted = true
                    } else if (event.key === Qt.Key_Down && rowItem.index < list.count - 1) {
                        picker.move(rowItem.index, rowItem.index + 2)
                        event.accepted = true
                    }
                }
                scale: handle.drag.active ? 1.02 : 1
                Rectangle {
                    anchors.fill: parent
                    radius: 8
                    color: handle.drag.active ? AppColors.surfaceVariant : "transparent"
                }
                Drag.active: handle.drag.active
                Drag.source: rowItem
                Drag.hotSpot.y: height / 2

                Item {
                    id: logo
                    x: 16
                    width: 40
                    height: 40
                    anchors.verticalCenter: parent.verticalCenter
                    CachedImage {
                        anchors.fill: parent
                        visible: rowItem.logoUrl !== ""
                        address: rowItem.logoUrl
                        boxWidth: 40
                        boxHeight: 40
                        fillMode: Image.PreserveAspectFit
                        radius: 6
                    }
                    MaterialIcon {
                        anchors.centerIn: parent
                        visible: rowItem.logoUrl === ""
                        name: "live_tv"
                        color: AppColors.textSecondary
                    }
                }
                Text {
                    horizontalAlignment: Text.AlignLeft
                    anchors.left: logo.right
                    anchors.leftMargin: 12
                    anchors.right: grip.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    text: rowItem.name
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: AppColors.textPrimary
                    font: AppTextStyles.bodyMedium.font
                }
                MaterialIcon {
                    id: grip
                    anchors.right: parent.right
                    anchors.rightMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    name: "drag_handle"
                    color: AppColors.textSecondary
                    MouseArea {
                        id: handle
                        anchors.fill: parent
                        anchors.margins: -8
                        cursorShape: Qt.SizeVerCursor
                        drag.target: rowBody
                        drag.axis: Drag.YAxis
                        property int from: -1
                        onPressed: from = rowItem.index
                        onReleased: {
                            const centre = rowItem.mapToItem(list.contentItem, 0, rowBody.y + rowBody.height / 2).y
                            const target = Math.max(0, Math.min(list.count, Math.round(centre / rowItem.height)))
                            rowBody.y = 0
                            if (from >= 0 && target !== from) picker.move(from, target > from ? target + 0 : target)
                            from = -1
                        }
                    }
                }
            }
        }
    }

    SnackBar {
        id: snack
        objectName: "pickerSnack"
    }
}
