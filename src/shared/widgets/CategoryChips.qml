import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Korvalune

// The row of category chips over a catalogue: hidden and (while locked) locked categories left out,
// the rest in the preferred regions' order, the selected one filled, optional counts. The wheel scrolls
// it sideways and a chip focused from the keyboard scrolls into view.
// Not `ComponentBehavior: Bound`: Qt 6.4's ListView makes its footer outside the file's context and refuses a
// bound one; the delegate still takes each role through a required property. Unbound, qmllint cannot tell that
// the footer's and the chips' use of this file's ids is sound, so its unqualified-access check is off around
// them (marked below).
// The row's categories are a C++ list of a type QML has no description of, so qmllint cannot type their alias.
// qmllint disable alias
Item {
    // qmllint enable alias
    id: chips

    property alias categories: row.categories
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

    implicitHeight: row.chips.count > 0 ? 44 : 0
    visible: row.chips.count > 0

    CategoryChipRow {
        id: row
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
        // qmllint disable unqualified
        footer: Item {
            width: hiddenChip.visible ? hiddenChip.width + list.spacing : 0
            height: list.height
            Chip {
                id: hiddenChip
                objectName: "hiddenCategoriesChip"
                visible: chips.showHiddenChip && chips.row.hiddenCount > 0
                x: list.spacing
                y: (list.height - height) / 2
                title: S.hiddenCategoriesChip(chips.row.hiddenCount)
                onClicked: chips.openHidden()
            }
        }
        delegate: Chip {
            id: categoryChip
            required property var categoryId
            required property string label
            required property bool selected
            required property int count
            title: categoryId === null ? S.allCategories : label
            isSelected: selected
            shownCount: count
            y: (list.height - height) / 2
            onClicked: chips.selected(categoryId)
            onActiveFocusChanged: if (activeFocus) {
                const to = chips.row.focusTarget(categoryChip.x, categoryChip.width, list.width, list.originX,
                                                 list.contentWidth, list.effectiveLayoutDirection === Qt.RightToLeft)
                scroll.to = to
                scroll.restart()
            }
        }
        // qmllint enable unqualified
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
        property string title
        property bool isSelected: false
        property int shownCount: -1
        readonly property bool emphasised: isSelected || activeFocus
        readonly property real countWidth: shownCount >= 0 ? countMetrics.advanceWidth + 4 : 0
        focusPolicy: Qt.StrongFocus
        implicitHeight: 34
        implicitWidth: Math.min(labelMetrics.advanceWidth + countWidth + 28, 260)
        TextMetrics {
            id: labelMetrics
            text: chip.title
            font: labelText.font
        }
        TextMetrics {
            id: countMetrics
            text: "(" + chip.shownCount + ")"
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
                horizontalAlignment: Text.AlignLeft
                // Anchored, so the count follows the label in right-to-left languages too.
                anchors.left: parent.left
                anchors.leftMargin: 14
                width: chip.width - 28 - chip.countWidth
                anchors.verticalCenter: parent.verticalCenter
                text: chip.title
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
                visible: chip.shownCount >= 0
                anchors.left: labelText.right
                anchors.leftMargin: 4
                anchors.verticalCenter: parent.verticalCenter
                text: "(" + chip.shownCount + ")"
                color: chip.isSelected ? Qt.rgba(1, 1, 1, 0.75) : AppColors.textSecondary
                font.family: AppTextStyles.bodyMedium.family
                font.pixelSize: 11
            }
        }
    }
}
