pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Korvalune

// The tablet layout (from 600 px): a rail of destination icons with the clock, beside the routed page.
Item {
    id: layout
    objectName: "tabletLayout"
    // The shell's controller and the item holding the routed pages.
    required property ShellController controller
    required property Item pageHost
    // The label of a destination: its text when the key names one, else the key.
    function labelOf(key) { return S[key] !== undefined ? S[key] : key }
    Rectangle {
        id: rail
        objectName: "navigationRail"
        anchors.left: parent.left
        width: 80
        height: parent.height
        color: AppColors.surface
        // Scrolls when the window is too short for every destination, so none is out of reach.
        Flickable {
            id: railScroll
            objectName: "railScroll"
            anchors.fill: parent
            anchors.topMargin: 16
            contentHeight: railColumn.implicitHeight + 8
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            ScrollIndicator.vertical: ScrollIndicator {}
            Column {
                id: railColumn
                width: rail.width
                spacing: 8
                ShellClock { width: rail.width; leftPadding: 4; rightPadding: 4; centred: true; fill: true }
                Repeater {
                    model: layout.controller.items
                    ItemDelegate {
                        id: destination
                        required property int index
                        required property string materialIcon
                        required property string route
                        required property string labelKey
                        width: rail.width
                        height: 56
                        focusPolicy: Qt.StrongFocus
                        readonly property bool selected: layout.controller.selectedIndex === index
                        // The page a click opens comes up under the pointer: the label stays hidden
                        // until the pointer leaves, or it would be drawn over that page.
                        property bool tipDismissed: false
                        onClicked: {
                            tipDismissed = true
                            AppRouter.go(destination.route)
                        }
                        onHoveredChanged: if (!hovered && !visualFocus) tipDismissed = false
                        onVisualFocusChanged: if (!hovered && !visualFocus) tipDismissed = false
                        // Beside its icon, on the page's side, rather than the default spot above it.
                        ToolTip {
                            objectName: "railToolTip"
                            visible: (destination.hovered || destination.visualFocus) && !destination.tipDismissed
                            text: layout.labelOf(destination.labelKey)
                            x: destination.LayoutMirroring.enabled ? -implicitWidth - 4 : destination.width + 4
                            y: (destination.height - implicitHeight) / 2
                        }
                        background: Item {}
                        contentItem: Item {
                            Rectangle {
                                anchors.centerIn: parent
                                width: 56
                                height: 32
                                radius: 16
                                color: destination.down || destination.selected ? Qt.rgba(0x4A / 255, 0x9E / 255, 1, 0.16) : "transparent"
                                MaterialIcon {
                                    anchors.centerIn: parent
                                    name: destination.materialIcon
                                    color: destination.selected ? "#4A9EFF" : AppColors.textSecondary
                                }
                            }
                        }
                    }
                }
            }
        }
    }
    Rectangle { id: railDivider; anchors.left: rail.right; width: 1; height: parent.height; color: AppColors.surfaceVariant }
    ShellPageSlot {
        host: layout.pageHost
        anchors.left: railDivider.right
        anchors.right: parent.right
        height: parent.height
    }
}
