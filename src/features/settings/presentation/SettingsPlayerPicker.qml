pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvalune

// One of the player's three pickers: a row with the current value's label, and a dialog of three
// radio rows. A stored value outside the set shows the fallback label and selects no row.
ItemDelegate {
    id: row
    required property PlayerSettings settings
    property string picker
    property string iconName
    property string note
    readonly property string value: picker === "decoder" ? settings.decoder : picker === "format" ? settings.streamFormat : settings.bufferSize
    // After a stored choice, with the note's text as it was when the dialog opened.
    signal chosen(string noteText)

    Layout.fillWidth: true
    focusPolicy: Qt.StrongFocus
    implicitHeight: Math.max(56, content.implicitHeight + 16)
    leftPadding: 16
    rightPadding: 12
    background: Rectangle {
        radius: 12
        color: row.down ? AppColors.withAlpha(AppColors.textSecondary, 0.16)
             : row.hovered ? AppColors.withAlpha(AppColors.textSecondary, 0.08) : "transparent"
    }
    onClicked: dialog.open()
    contentItem: RowLayout {
        id: content
        spacing: 18
        MaterialIcon { name: row.iconName; size: 22; color: AppColors.textSecondary }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                objectName: "playerPickerTitle"
                horizontalAlignment: Text.AlignLeft
                Layout.fillWidth: true
                text: row.settings.titleOf(row.picker)
                color: AppColors.textPrimary
                font.family: AppTextStyles.bodyMedium.family
                font.pixelSize: 14
                elide: Text.ElideRight
            }
            Text {
                objectName: "playerPickerNote"
                horizontalAlignment: Text.AlignLeft
                Layout.fillWidth: true
                visible: row.note !== ""
                text: row.note
                color: AppColors.textSecondary
                font.family: AppTextStyles.bodySmall.family
                font.pixelSize: 11
                elide: Text.ElideRight
            }
        }
        Text {
            objectName: "pickerValue"
            text: row.settings.labelOf(row.picker, row.value)
            color: AppColors.textSecondary
            font.family: AppTextStyles.bodyMedium.family
            font.pixelSize: 13
        }
        MaterialIcon { name: "chevron_right"; size: 18; color: AppColors.textSecondary }
    }

    Dialog {
        id: dialog
        objectName: "playerPickerDialog_" + row.picker
        parent: Overlay.overlay
        modal: true
        anchors.centerIn: parent
        width: Math.min(380, (parent ? parent.width : 380) - 32)
        title: row.settings.titleOf(row.picker)
        property string noteText
        onAboutToShow: noteText = row.note
        onOpened: {
            for (let i = 0; i < choices.count; ++i)
                if (choices.itemAt(i).checked) { choices.itemAt(i).forceActiveFocus(); return }
            if (choices.count > 0) choices.itemAt(0).forceActiveFocus()
        }
        background: Rectangle { color: AppColors.surface; radius: 16 }
        header: Text {
            text: dialog.title
            padding: 20
            bottomPadding: 8
            color: AppColors.textPrimary
            font.family: AppTextStyles.titleMedium.family
            font.pixelSize: 17
            font.weight: Font.DemiBold
        }
        contentItem: ColumnLayout {
            spacing: 0
            Repeater {
                id: choices
                model: row.settings.choices(row.picker)
                delegate: RadioButton {
                    id: radio
                    required property var modelData
                    objectName: "choice_" + modelData.value
                    Layout.fillWidth: true
                    // With a text the style puts the indicator at the row's start; without one it centres
                    // it over the lines below.
                    text: modelData.label
                    checked: row.value === modelData.value
                    onClicked: {
                        if (!row.settings.choose(row.picker, modelData.value)) return
                        dialog.close()
                        row.chosen(dialog.noteText)
                    }
                    contentItem: ColumnLayout {
                        readonly property real indent: radio.indicator.width + radio.spacing
                        spacing: 0
                        Text {
                            horizontalAlignment: Text.AlignLeft
                            Layout.fillWidth: true
                            leftPadding: radio.mirrored ? 0 : parent.indent
                            rightPadding: radio.mirrored ? parent.indent : 0
                            text: radio.text
                            color: AppColors.textPrimary
                            font.family: AppTextStyles.bodyMedium.family
                            font.pixelSize: 14
                            elide: Text.ElideRight
                        }
                        Text {
                            horizontalAlignment: Text.AlignLeft
                            Layout.fillWidth: true
                            leftPadding: radio.mirrored ? 0 : parent.indent
                            rightPadding: radio.mirrored ? parent.indent : 0
                            text: radio.modelData.description
                            color: AppColors.textSecondary
                            font.family: AppTextStyles.bodySmall.family
                            font.pixelSize: 12
                            maximumLineCount: 1
                            elide: Text.ElideRight
                        }
                    }
                }
            }
        }
    }
}
