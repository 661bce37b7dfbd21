pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import Korvalune

// The desktop layout (from 1200 px): the side bar with the clock, the profile, the destinations and the
// logout entry, beside the routed page.
Item {
    id: layout
    objectName: "desktopLayout"
    // The shell's controller and the item holding the routed pages; the logout entry asks the shell for its
    // confirmation.
    required property ShellController controller
    required property Item pageHost
    signal logoutAsked()
    // The label of a destination: its text when the key names one, else the key.
    function labelOf(key) { return S[key] !== undefined ? S[key] : key }
    ShellProfileHeader {
        id: header
    }
    Connections {
        target: layout.controller
        // Every rebuild reads the profile again, so a new avatar or name shows at once.
        function onLocationChanged() { header.reload() }
        function onWindowWidthChanged() { header.reload() }
    }
    Rectangle {
        id: sidebar
        objectName: "sidebar"
        // Anchored, so right-to-left languages put the side bar on the right.
        anchors.left: parent.left
        width: 220
        height: parent.height
        color: AppColors.surface

        ColumnLayout {
            anchors.fill: parent
            anchors.topMargin: 16
            anchors.bottomMargin: 12
            spacing: 8

            ShellClock { Layout.fillWidth: true; fill: true }

            T.AbstractButton {
                id: profileButton
                objectName: "profileHeader"
                Layout.fillWidth: true
                Layout.leftMargin: 12
                Layout.rightMargin: 12
                implicitHeight: headerColumn.implicitHeight
                focusPolicy: Qt.StrongFocus
                onClicked: AppRouter.push("/profile")
                background: Rectangle {
                    radius: 10
                    color: profileButton.down ? Qt.rgba(0x4A / 255, 0x9E / 255, 1, 0.12) : "transparent"
                }
                Column {
                    id: headerColumn
                    width: parent.width
                    spacing: 6
                    ShellSidebarAvatar {
                        anchors.left: parent.left
                        size: 64
                        emoji: header.avatarEmoji
                        colors: header.avatarColors
                        hasFrame: header.hasFrame
                        frameColors: header.frameColors
                        glow: header.frameGlow
                    }
                    // Aligned on the start side explicitly: a name in Latin letters would otherwise
                    // keep to the left in a right-to-left layout, away from its avatar.
                    Text {
                        objectName: "profileHeaderName"
                        width: parent.width
                        horizontalAlignment: Text.AlignLeft
                        text: header.displayName
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font: AppTextStyles.titleMedium.font
                        color: AppColors.textPrimary
                    }
                    Text {
                        objectName: "profileHeaderTitle"
                        width: parent.width
                        horizontalAlignment: Text.AlignLeft
                        elide: Text.ElideRight
                        text: header.title
                        color: "#8B5CF6"
                        font.family: AppTextStyles.bodySmall.family
                        font.pixelSize: AppTextStyles.bodySmall.size
                        font.weight: Font.DemiBold
                    }
                    Row {
                        width: parent.width
                        spacing: 8
                        Rectangle {
                            id: levelChip
                            objectName: "levelChip"
                            width: levelText.implicitWidth + 12
                            height: levelText.implicitHeight + 4
                            radius: 8
                            gradient: Gradient {
                                orientation: Gradient.Horizontal
                                GradientStop { position: 0; color: "#4A9EFF" }
                                GradientStop { position: 1; color: "#8B5CF6" }
                            }
                            Text {
                                id: levelText
                                anchors.centerIn: parent
                                text: S.levelShort(header.level)
                                color: "white"
                                font.bold: true
                                font.pixelSize: 10
                            }
                        }
                        Rectangle {
                            anchors.verticalCenter: levelChip.verticalCenter
                            width: parent.width - levelChip.width - 8
                            height: 4
                            radius: 3
                            color: AppColors.surfaceVariant
                            Rectangle {
                                anchors.left: parent.left
                                width: parent.width * Math.max(0, Math.min(1, header.levelProgress))
                                height: parent.height
                                radius: 3
                                color: "#4A9EFF"
                            }
                        }
                    }
                }
            }

            Rectangle { Layout.fillWidth: true; height: 1; color: AppColors.surfaceVariant }

            ListView {
                id: mainItems
                objectName: "sidebarMainItems"
                readonly property bool scrolls: contentHeight > height + 1
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.leftMargin: 8
                Layout.rightMargin: 8
                clip: true
                spacing: 2
                boundsBehavior: Flickable.StopAtBounds
                // Every entry is made with the list, those scrolled out of view too, so that keyboard travel
                // reaches them; none is left to be made in the background, where a resize below the desktop
                // width, which refills this model for the next layout while this list is on its way out,
                // would catch an entry being made that the model no longer has.
                cacheBuffer: 0
                displayMarginBeginning: contentHeight
                displayMarginEnd: contentHeight
                model: layout.controller.items
                // A list taller than the window shows that it scrolls: a bar that stays, and a fade
                // over the last visible entries while more wait below.
                ScrollBar.vertical: ScrollBar {
                    objectName: "sidebarScrollBar"
                    policy: mainItems.scrolls ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
                }
                delegate: ShellSidebarItem {
                    required property int index
                    required property string materialIcon
                    required property string route
                    required property string labelKey
                    width: ListView.view.width - (mainItems.scrolls ? 8 : 0)
                    iconName: materialIcon
                    label: layout.labelOf(labelKey)
                    selected: layout.controller.selectedIndex === index
                    onClicked: AppRouter.go(route)
                    // Keyboard travel brings the entry into view.
                    onActiveFocusChanged: if (activeFocus) mainItems.positionViewAtIndex(index, ListView.Contain)
                }
                Rectangle {
                    objectName: "sidebarMoreBelow"
                    // Over the list rather than inside its scrolling content.
                    parent: mainItems
                    visible: mainItems.scrolls && !mainItems.atYEnd
                    anchors.left: mainItems.left
                    anchors.right: mainItems.right
                    anchors.bottom: mainItems.bottom
                    height: 36
                    gradient: Gradient {
                        GradientStop { position: 0; color: Qt.rgba(AppColors.surface.r, AppColors.surface.g, AppColors.surface.b, 0) }
                        GradientStop { position: 1; color: AppColors.surface }
                    }
                    MaterialIcon {
                        anchors.horizontalCenter: parent.horizontalCenter
                        anchors.bottom: parent.bottom
                        name: "expand_more"
                        size: 20
                        color: AppColors.textSecondary
                    }
                }
            }

            Rectangle { Layout.fillWidth: true; height: 1; color: AppColors.surfaceVariant }

            Column {
                Layout.fillWidth: true
                Layout.leftMargin: 8
                Layout.rightMargin: 8
                spacing: 2
                Repeater {
                    model: layout.controller.bottomItems
                    ShellSidebarItem {
                        required property int index
                        required property string materialIcon
                        required property string route
                        required property string labelKey
                        width: parent.width
                        iconName: materialIcon
                        label: layout.labelOf(labelKey)
                        selected: layout.controller.selectedIndex === index + layout.controller.items.count
                        onClicked: AppRouter.go(route)
                    }
                }
                Item { width: 1; height: 4 }
                ShellSidebarItem {
                    objectName: "logoutItem"
                    width: parent.width
                    iconName: "logout"
                    label: S.logout
                    destructive: true
                    onClicked: layout.logoutAsked()
                }
            }
        }
    }
    Rectangle {
        id: sidebarDivider
        anchors.left: sidebar.right
        width: 1
        height: parent.height
        color: AppColors.surfaceVariant
    }
    ShellPageSlot {
        host: layout.pageHost
        anchors.left: sidebarDivider.right
        anchors.right: parent.right
        height: parent.height
    }
}
