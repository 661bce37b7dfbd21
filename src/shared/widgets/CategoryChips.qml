import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Korvalune

// The row of category chips over a catalogue: hidden and (while locked) locked categories left out,
// the rest in the preferred regions' order, the selected one filled, optional counts. The wheel scrolls
// it sideways and a chip focused from the keyboard scrolls into view.
Item {
    id: chips

    property var categories: []
    property var selectedId: null
    property bool showAll: true
    property var counts: undefined
    readonly property alias row: row
    readonly property alias list: list
    // Ends the row with "n catégories masquées" while categories are hidden, so a filter the user did not
    // set is never silent; clicking it asks for the hidden-category manager.
    property bool showHiddenChip: false
    signal selected(var id)
    signal openHidden()

    implicitHeight: row.chips.length > 0 ? 44 : 0
    visible: row.chips.length > 0

    CategoryChipRow {
        id: row
        categories: chips.categories
        selectedId: chips.selectedId
        showAll: chips.showAll
        counts: chips.counts
        onSelectFirst: (id) => chips.selected(id)
    }

    ListView {
        id: list
        objectName: "categoryChipList"
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        orientation: ListView.Horizontal
        spacing: 8
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: row.chips
        keyNavigationEnabled: false
        footer: Item {
            width: hiddenChip.visible ? hiddenChip.width + list.spacing : 0
            height: list.height
            Chip {
                id: hiddenChip
                objectName: "hiddenCategoriesChip"
                visible: chips.showHiddenChip && chips.row.hiddenCount > 0
                x: list.spacing
                y: (list.height - height) / 2
                label: S.hiddenCategoriesChip(chips.row.hiddenCount)
                onClicked: chips.openHidden()
            }
        }
        delegate: Chip {
            required property var modelData
            required property int index
            label: modelData.id === null ? S.allCategories : modelData.label
            isSelected: modelData.selected
            count: modelData.count
            y: (list.height - height) / 2
            onClicked: chips.selected(modelData.id)
            onActiveFocusChanged: if (activeFocus) {
                const to = chips.row.focusTarget(x, list.width, list.contentWidth)
                scroll.to = to
                scroll.restart()
            }
        }
        NumberAnimation { id: scroll; target: list; property: "contentX"; duration: 200; easing.type: Easing.InOutQuad }

        WheelHandler {
            acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
            orientation: Qt.Vertical
            property: ""
            onWheel: (event) => {
                const delta = event.pixelDelta.y !== 0 ? -event.pixelDelta.y : -event.angleDelta.y / 120 * 50
                const minX = list.originX
                const maxX = list.originX + Math.max(0, list.contentWidth - list.width)
                list.contentX = chips.row.wheelTarget(list.contentX, delta, minX, maxX)
            }
        }
    }

    component Chip: T.AbstractButton {
        id: chip
        property string label
        property bool isSelected: false
        property int count: -1
        readonly property bool emphasised: isSelected || activeFocus
        readonly property real countWidth: count >= 0 ? countMetrics.advanceWidth + 4 : 0
        focusPolicy: Qt.StrongFocus
        implicitHeight: 34
        implicitWidth: Math.min(labelMetrics.advanceWidth + countWidth + 28, 260)
        TextMetrics {
            id: labelMetrics
            text: chip.label
            font: labelText.font
        }
        TextMetrics {
            id: countMetrics
            text: "(" + chip.count + ")"
            font: countText.font
        }
        background: Rectangle {
            radius: 17
            color: chip.isSelected ? AppColors.primary
                 : chip.activeFocus ? Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.3)
                 : AppColors.surface
            border.width: chip.isSelected ? 0 : chip.activeFocus ? 1.5 : 1
            border.color: chip.activeFocus ? AppColors.primary : Qt.rgba(AppColors.textSecondary.r, AppColors.textSecondary.g, AppColors.textSecondary.b, 0.25)
        }
        contentItem: Item {
            Text {
                id: labelText
                // Anchored, so the count follows the label in right-to-left languages too.
                anchors.left: parent.left
                anchors.leftMargin: 14
                width: chip.width - 28 - chip.countWidth
                anchors.verticalCenter: parent.verticalCenter
                text: chip.label
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: chip.isSelected ? "white" : AppColors.textPrimary
                font.family: AppTextStyles.bodyMedium.family
                font.pixelSize: 13
                font.weight: chip.emphasised ? Font.DemiBold : Font.Normal
            }
            Text {
                id: countText
                visible: chip.count >= 0
                anchors.left: labelText.right
                anchors.leftMargin: 4
                anchors.verticalCenter: parent.verticalCenter
                text: "(" + chip.count + ")"
                color: chip.isSelected ? Qt.rgba(1, 1, 1, 0.75) : AppColors.textSecondary
                font.family: AppTextStyles.bodyMedium.family
                font.pixelSize: 11
            }
        }
    }
}
