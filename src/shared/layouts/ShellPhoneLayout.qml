pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvalune

// The phone layout: the routed page over the clock strip and the bottom bar of destinations.
ColumnLayout {
    id: layout
    objectName: "phoneLayout"
    // The shell's controller and the item holding the routed pages.
    required property ShellController controller
    required property Item pageHost
    // The label of a destination: its text when the key names one, else the key.
    function labelOf(key) { return S[key] !== undefined ? S[key] : key }
    spacing: 0
    ShellPageSlot {
        host: layout.pageHost
        Layout.fillWidth: true
        Layout.fillHeight: true
    }
    Rectangle {
        objectName: "clockStrip"
        Layout.fillWidth: true
        implicitHeight: phoneClock.implicitHeight + 8
        color: AppColors.surface
        ShellClock { id: phoneClock; anchors.centerIn: parent; centred: true }
    }
    Rectangle {
        objectName: "bottomBar"
        Layout.fillWidth: true
        implicitHeight: 64
        color: AppColors.surface
        Row {
            anchors.fill: parent
            Repeater {
                model: layout.controller.items
                ItemDelegate {
                    id: barItem
                    required property int index
                    required property string materialIcon
                    required property string route
                    required property string labelKey
                    width: parent.width / 5
                    height: parent.height
                    focusPolicy: Qt.StrongFocus
                    readonly property bool selected: layout.controller.selectedIndex === index
                    readonly property color tint: selected ? "#4A9EFF" : AppColors.textSecondary
                    onClicked: AppRouter.go(barItem.route)
                    background: Rectangle {
                        color: barItem.down || barItem.visualFocus ? Qt.rgba(0x4A / 255, 0x9E / 255, 1, 0.10) : "transparent"
                    }
                    contentItem: Column {
                        spacing: 2
                        topPadding: 8
                        MaterialIcon {
                            anchors.horizontalCenter: parent.horizontalCenter
                            name: barItem.materialIcon
                            color: barItem.tint
                        }
                        Text {
                            horizontalAlignment: Text.AlignLeft
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: layout.labelOf(barItem.labelKey)
                            color: barItem.tint
                            font.pixelSize: 11
                            elide: Text.ElideRight
                            width: Math.min(implicitWidth, barItem.width - 4)
                        }
                    }
                }
            }
        }
    }
}
