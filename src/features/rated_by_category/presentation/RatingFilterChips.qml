pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Korvalune

// The rating filters in a strip that scrolls sideways: all, then 2, 1, -1, -2, each in its colour; the chosen
// one tinted with a check mark. The number of rated titles follows the last chip.
Item {
    id: chips

    // The filter in force: a rating, or null for all.
    property var selectedValue: null
    property int totalCount: 0
    signal chosen(var value)

    readonly property var filters: [
        { value: null, icon: "filter_list", label: S.filterAll, tint: AppColors.textSecondary, name: "All" },
        { value: 2, icon: "thumb_up", label: S.filterTop, tint: "#4A9EFF", name: "Top" },
        { value: 1, icon: "thumb_up_off_alt", label: S.filterGood, tint: "#4CAF50", name: "Good" },
        { value: -1, icon: "thumb_down_off_alt", label: S.filterMeh, tint: "#FF9800", name: "Meh" },
        { value: -2, icon: "thumb_down", label: S.filterBad, tint: "#F44336", name: "Bad" }
    ]

    function isSelected(value) {
        const none = chips.selectedValue === null || chips.selectedValue === undefined
        return value === null ? none : !none && chips.selectedValue === value
    }

    implicitHeight: 52

    // Only the scrolling rules of the category chip rows: this row has no categories.
    CategoryChipRow {
        id: rules
        showAll: false
    }

    Flickable {
        id: strip
        objectName: "ratingFilterStrip"
        // A flickable is not mirrored: right to left, the strip is as wide as its row at least, the row sits at its
        // right end, and the strip opens scrolled to there, where the row starts. What is shown then keeps its place
        // from the right when a chip or the strip changes width (a chosen chip is wider).
        readonly property bool rightToLeft: chips.LayoutMirroring.enabled
        property real fromRight: 0
        function keepRight() {
            if (rightToLeft) contentX = Math.max(0, contentWidth - width - fromRight)
        }
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        contentWidth: Math.max(row.width, width)
        contentHeight: height
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        onContentXChanged: fromRight = Math.max(0, contentWidth - width - contentX)
        onContentWidthChanged: keepRight()
        onWidthChanged: keepRight()
        onRightToLeftChanged: {
            fromRight = 0
            contentX = 0
            keepRight()
        }
        Component.onCompleted: keepRight()

        Row {
            id: row
            x: strip.rightToLeft ? strip.contentWidth - width : 0
            height: strip.height
            spacing: 8
            Repeater {
                model: chips.filters
                delegate: Chip {
                    required property var modelData
                    objectName: "ratingFilter" + modelData.name
                    anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                    iconName: modelData.icon
                    label: modelData.label
                    tint: modelData.tint
                    selected: chips.isSelected(modelData.value)
                    onClicked: chips.chosen(modelData.value)
                    onActiveFocusChanged: if (activeFocus)
                        strip.contentX = rules.focusTarget(row.x + x, width, strip.width, 0, strip.contentWidth,
                                                           strip.rightToLeft)
                }
            }
            Text {
                objectName: "ratedContentCount"
                anchors.verticalCenter: parent.verticalCenter
                leftPadding: 4
                text: S.ratedContentCount(chips.totalCount)
                textFormat: Text.PlainText
                font.family: AppTextStyles.bodySmall.family
                font.pixelSize: 12
                font.italic: true
                color: AppColors.textSecondary
            }
        }

        WheelHandler {
            acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
            orientation: Qt.Vertical
            property: ""
            onWheel: (event) => {
                const delta = event.pixelDelta.y !== 0 ? -event.pixelDelta.y : -event.angleDelta.y / 120 * 50
                strip.contentX = rules.wheelTarget(strip.contentX, delta, 0, Math.max(0, strip.contentWidth - strip.width))
            }
        }
    }

    component Chip: T.AbstractButton {
        id: chip
        property string iconName
        property string label
        property color tint
        property bool selected: false
        focusPolicy: Qt.StrongFocus
        implicitHeight: 34
        implicitWidth: content.implicitWidth + 24
        background: Rectangle {
            radius: 17
            color: chip.selected ? Qt.rgba(chip.tint.r, chip.tint.g, chip.tint.b, 0.2)
                 : chip.down ? Qt.rgba(chip.tint.r, chip.tint.g, chip.tint.b, 0.1) : AppColors.surface
            border.width: 1
            border.color: chip.selected ? chip.tint : Qt.rgba(AppColors.textSecondary.r, AppColors.textSecondary.g,
                                                             AppColors.textSecondary.b, 0.25)
        }
        contentItem: Item {
            Row {
                id: content
                anchors.centerIn: parent
                spacing: 6
                MaterialIcon {
                    objectName: "chipCheck"
                    visible: chip.selected
                    anchors.verticalCenter: parent.verticalCenter
                    name: "check"
                    size: 16
                    color: chip.tint
                }
                MaterialIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: chip.iconName
                    size: 16
                    color: chip.tint
                }
                Text {
                    objectName: "chipLabel"
                    anchors.verticalCenter: parent.verticalCenter
                    text: chip.label
                    textFormat: Text.PlainText
                    font.family: AppTextStyles.bodyMedium.family
                    font.pixelSize: 13
                    font.weight: chip.selected ? Font.DemiBold : Font.Normal
                    color: chip.selected ? chip.tint : AppColors.textSecondary
                }
            }
        }
    }
}
