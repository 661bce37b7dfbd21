// Not `pragma ComponentBehavior: Bound`: Qt 6.4 refuses a bound component in a Loader, which shows each row
// of the list. Unbound, qmllint cannot tell that the rows' use of this file's ids is sound, so its
// unqualified-access check is off around them (marked below).
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import Korvalune

// The full-screen dialog that hides and shows live, movie and series categories. OK and the close
// button hand the working set to `saved`; Escape leaves without saving. Category names are plain text.
// The chips are rows of a virtualised list, so ten thousand categories cost only what is on screen.
Popup {
    id: dialog
    objectName: "categoryPickerDialog"

    signal saved(var ids)
    property alias picker: picker
    readonly property color blue: "#4A9EFF"
    readonly property color purple: "#8B5CF6"
    readonly property color green: "#4CAF50"
    readonly property color red: "#FF5C5C"

    function openWith(ids) {
        search.text = ""
        picker.query = ""
        picker.open(ids)
        open()
    }
    function confirm() {
        picker.confirm()
        close()
    }
    function badgeColor(badge) { return badge === "green" ? green : badge === "red" ? red : blue }

    CategoryPickerModel {
        id: picker
        columns: Math.max(1, Math.floor((list.width - 32 + 6) / 206))
        onConfirmed: (ids) => dialog.saved(ids)
    }

    parent: Overlay.overlay
    x: 0
    y: 0
    width: parent ? parent.width : 800
    height: parent ? parent.height : 600
    modal: true
    closePolicy: Popup.CloseOnEscape
    margins: 0
    topInset: 0
    bottomInset: 0
    leftInset: 0
    rightInset: 0
    padding: 0
    background: Rectangle { color: AppColors.background }
    onOpened: search.forceActiveFocus()
    onClosed: picker.dismiss()

    contentItem: ColumnLayout {
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.preferredHeight: 56
            Layout.leftMargin: 4
            Layout.rightMargin: 8
            spacing: 4
            ToolButton {
                objectName: "pickerClose"
                contentItem: MaterialIcon { name: "close"; color: AppColors.textPrimary }
                onClicked: dialog.confirm()
            }
            Text {
                horizontalAlignment: Text.AlignLeft
                Layout.fillWidth: true
                text: S.manageCategories
                color: AppColors.textPrimary
                font.family: AppTextStyles.titleLarge.family
                font.pixelSize: 18
                font.weight: Font.DemiBold
                elide: Text.ElideRight
            }
            ToolButton {
                objectName: "pickerReset"
                contentItem: MaterialIcon { name: "restore"; color: AppColors.textPrimary }
                ToolTip.visible: hovered || activeFocus
                ToolTip.text: S.resetCategories
                onClicked: picker.reset()
            }
            ToolButton {
                objectName: "pickerFrance"
                onClicked: picker.applyFranceFilter()
                contentItem: Row {
                    spacing: 4
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "🇫🇷"
                        font.family: "Noto Color Emoji"
                        font.pixelSize: 16
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: S.france
                        color: dialog.purple
                        font.family: AppTextStyles.bodyMedium.family
                        font.pixelSize: 14
                        font.weight: Font.DemiBold
                    }
                }
            }
            ToolButton {
                objectName: "pickerOk"
                onClicked: dialog.confirm()
                contentItem: Text {
                    text: S.ok
                    color: dialog.blue
                    font.family: AppTextStyles.bodyMedium.family
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 48
            color: AppColors.surface
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 12
                anchors.rightMargin: 12
                spacing: 8
                MaterialIcon { name: "search"; size: 20; color: AppColors.textSecondary }
                TvTextField {
                    id: search
                    objectName: "pickerSearch"
                    Layout.fillWidth: true
                    placeholderText: S.searchCategory
                    onTextChanged: picker.query = text
                }
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            LoadingIndicator {
                objectName: "pickerLoading"
                anchors.centerIn: parent
                size: 40
                visible: picker.loading
            }

            ListView {
                id: list
                objectName: "pickerList"
                anchors.fill: parent
                visible: !picker.loading
                clip: true
                model: picker
                spacing: 6
                topMargin: 12
                bottomMargin: 12
                reuseItems: true
                ScrollBar.vertical: ScrollBar {}

                // qmllint disable unqualified
                delegate: Item {
                    id: row
                    required property int index
                    required property string kind
                    required property int section
                    required property var label
                    required property var shown
                    required property var count
                    required property var badge
                    required property var expanded
                    required property var chips

                    width: ListView.view.width
                    height: loader.implicitHeight

                    Loader {
                        id: loader
                        x: 16
                        width: parent.width - 32
                        sourceComponent: row.kind === "summary" ? summaryRow
                                       : row.kind === "error" ? errorRow
                                       : row.kind === "header" ? headerRow
                                       : row.kind === "actions" ? actionsRow : chipsRow
                    }
                }
                // qmllint enable unqualified
            }
        }
    }

    // The kinds of row. Those that read the model's roles find them on the list's row, their loader's parent.
    // qmllint disable unqualified
    Component {
        id: summaryRow
        Rectangle {
            implicitHeight: 40
            radius: 8
            color: AppColors.withAlpha(dialog.blue, 0.1)
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 12
                anchors.rightMargin: 12
                spacing: 8
                MaterialIcon { name: "info_outline"; size: 18; color: dialog.blue }
                Text {
                    objectName: "pickerSummary"
                    horizontalAlignment: Text.AlignLeft
                    Layout.fillWidth: true
                    text: S.hiddenCategoriesSummary(picker.hiddenCount, picker.total)
                    color: AppColors.textPrimary
                    font.family: AppTextStyles.bodyMedium.family
                    font.pixelSize: 13
                    elide: Text.ElideRight
                }
            }
        }
    }

    Component {
        id: errorRow
        RowLayout {
            implicitHeight: 40
            spacing: 8
            MaterialIcon { name: "error_outline"; size: 18; color: dialog.red }
            Text {
                objectName: "pickerError"
                horizontalAlignment: Text.AlignLeft
                Layout.fillWidth: true
                text: S.loadingError
                color: dialog.red
                font.family: AppTextStyles.bodyMedium.family
                font.pixelSize: 13
                elide: Text.ElideRight
            }
            Button {
                objectName: "pickerRetry"
                flat: true
                text: S.retry
                onClicked: picker.retry()
            }
        }
    }

    Component {
        id: headerRow
        T.AbstractButton {
            id: header
            readonly property var rowItem: parent ? parent.parent : null
            objectName: "pickerHeader_" + (rowItem ? rowItem.section : -1)
            focusPolicy: Qt.StrongFocus
            implicitHeight: 44
            onClicked: picker.toggleExpanded(rowItem.section)
            background: Rectangle {
                radius: 8
                color: header.down ? AppColors.surfaceVariant : AppColors.surface
            }
            contentItem: RowLayout {
                spacing: 10
                Item { implicitWidth: 4 }
                Text {
                    horizontalAlignment: Text.AlignLeft
                    Layout.fillWidth: true
                    text: header.rowItem ? header.rowItem.label : ""
                    color: AppColors.textPrimary
                    font.family: AppTextStyles.bodyLarge.family
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                    elide: Text.ElideRight
                }
                Rectangle {
                    readonly property color tone: dialog.badgeColor(header.rowItem ? header.rowItem.badge : "")
                    implicitWidth: badgeText.implicitWidth + 16
                    implicitHeight: 22
                    radius: 11
                    color: AppColors.withAlpha(tone, 0.2)
                    Text {
                        id: badgeText
                        anchors.centerIn: parent
                        text: header.rowItem ? header.rowItem.shown + "/" + header.rowItem.count : ""
                        color: parent.tone
                        font.family: AppTextStyles.bodySmall.family
                        font.pixelSize: 12
                        font.weight: Font.DemiBold
                    }
                }
                MaterialIcon {
                    name: header.rowItem && header.rowItem.expanded ? "expand_less" : "expand_more"
                    size: 22
                    color: AppColors.textSecondary
                }
                Item { implicitWidth: 4 }
            }
        }
    }

    Component {
        id: actionsRow
        Row {
            id: actions
            readonly property var rowItem: parent ? parent.parent : null
            spacing: 8
            Button {
                flat: true
                icon.name: ""
                contentItem: Row {
                    spacing: 6
                    MaterialIcon { name: "visibility"; size: 18; color: dialog.green }
                    Text { text: S.showAll; color: dialog.green; font.pixelSize: 13; anchors.verticalCenter: parent.verticalCenter }
                }
                onClicked: picker.showAll(actions.rowItem.section)
            }
            Button {
                flat: true
                contentItem: Row {
                    spacing: 6
                    MaterialIcon { name: "visibility_off"; size: 18; color: dialog.red }
                    Text { text: S.hideAll; color: dialog.red; font.pixelSize: 13; anchors.verticalCenter: parent.verticalCenter }
                }
                onClicked: picker.hideAll(actions.rowItem.section)
            }
        }
    }

    Component {
        id: chipsRow
        Row {
            id: chipLine
            readonly property var rowItem: parent ? parent.parent : null
            readonly property real chipWidth: (width - (picker.columns - 1) * spacing) / picker.columns
            spacing: 6
            Repeater {
                model: chipLine.rowItem ? chipLine.rowItem.chips : []
                delegate: T.AbstractButton {
                    id: chip
                    required property var modelData
                    objectName: "pickerChip_" + modelData.id
                    width: chipLine.chipWidth
                    implicitHeight: 32
                    focusPolicy: Qt.StrongFocus
                    onClicked: picker.toggle(modelData.id)
                    background: Rectangle {
                        radius: 8
                        color: chip.down ? AppColors.withAlpha(dialog.blue, 0.3)
                             : chip.modelData.selected ? AppColors.withAlpha(dialog.blue, 0.14) : AppColors.surfaceVariant
                        border.width: 1
                        border.color: chip.modelData.selected ? dialog.blue : AppColors.withAlpha(AppColors.textSecondary, 0.25)
                    }
                    contentItem: Row {
                        spacing: 4
                        leftPadding: 8
                        rightPadding: 8
                        MaterialIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            visible: chip.modelData.selected
                            name: "check"
                            size: 14
                            color: dialog.blue
                        }
                        Text {
                            horizontalAlignment: Text.AlignLeft
                            anchors.verticalCenter: parent.verticalCenter
                            width: chip.width - 16 - (chip.modelData.selected ? 18 : 0)
                            text: chip.modelData.name
                            textFormat: Text.PlainText
                            color: chip.modelData.selected ? AppColors.textPrimary : AppColors.textSecondary
                            font.family: AppTextStyles.bodySmall.family
                            font.pixelSize: 11
                            elide: Text.ElideRight
                        }
                    }
                }
            }
        }
    }
    // qmllint enable unqualified
}
