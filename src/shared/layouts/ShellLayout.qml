// Not `pragma ComponentBehavior: Bound`: Qt 6.4 refuses a bound component in a Loader, which shows each layout.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Window
import QtQuick.Templates as T
import Qt5Compat.GraphicalEffects
import Korvalune

// The frame around every main screen: the desktop layout from 1200 px (sidebar), the tablet layout
// from 600 px (rail) and the phone layout below (bottom bar), each under the demo banner and the
// connection banner. The router hands it the routed page and the location and listens to its
// navigation requests; back requests on top-level locations ask to quit.
Item {
    id: shell

    // The router creates its shell pages inside this item; each layout hosts it.
    readonly property alias pageHost: pageHost
    property string location
    // Address of the signed-in provider profile ("" when signed out): the demo banner follows it.
    property string signedInAddress
    // The connection status banner, when the app provides one.
    property Component connectionBanner

    readonly property alias controller: controller
    readonly property alias quitGuard: quitGuard
    readonly property string layoutName: controller.layout

    // Sign-out confirmed; whoever owns the sign-in controller sends it the sign-out event.
    signal logoutRequested()

    function go(route) { AppRouter.go(route) }
    function push(route) { AppRouter.push(route) }

    Component.onCompleted: BackNavigation.listenTo(Window.window)
    Connections {
        target: BackNavigation
        function onUnhandledBack() { if (AppRouter.canPop) AppRouter.pop() }
    }

    Item {
        id: pageHost
        objectName: "shellPageHost"
    }

    ShellController {
        id: controller
        location: shell.location
        windowWidth: shell.width
        signedInAddress: shell.signedInAddress
    }
    // Only a root page with nothing under it asks to quit; a page pushed over another goes back to it.
    QuitGuard {
        id: quitGuard
        enabled: controller.atRootTab && !AppRouter.canPop
    }
    QuitDialog {
        id: quitDialog
        objectName: "quitDialog"
        guard: quitGuard
        parent: Overlay.overlay
    }
    Dialog {
        id: logoutDialog
        objectName: "logoutDialog"
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape
        width: Math.min(360, (parent ? parent.width : 360) - 48)
        title: S.logout
        background: Rectangle { color: AppColors.surface; radius: 16 }
        contentItem: Text {
            text: S.logoutConfirm
            color: AppColors.textSecondary
            font: AppTextStyles.bodyMedium.font
            wrapMode: Text.Wrap
        }
        footer: DialogButtonBox {
            background: null
            Button { objectName: "logoutCancel"; text: S.cancel; flat: true; onClicked: logoutDialog.close() }
            Button {
                id: logoutButton
                objectName: "logoutConfirm"
                text: S.logout
                flat: true
                // Drawn here: the style's own text colour would ignore a palette colour.
                contentItem: Text {
                    text: logoutButton.text
                    font: logoutButton.font
                    color: "#FF5C5C"
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                onClicked: { logoutDialog.close(); shell.logoutRequested() }
            }
        }
    }

    function labelOf(key) { return S[key] !== undefined ? S[key] : key }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        DemoBanner {
            objectName: "demoBanner"
            Layout.fillWidth: true
            visible: controller.demoBannerVisible
        }
        // Casting outlives the player: while a receiver is in use, a strip says so on every screen.
        CastShellIndicator {
            Layout.fillWidth: true
        }
        Loader {
            id: bannerLoader
            objectName: "connectionBannerLoader"
            Layout.fillWidth: true
            active: shell.connectionBanner !== null
            visible: active
            sourceComponent: shell.connectionBanner
            // Each layout has a banner of its own: a new layout starts over with a fresh first check.
            Connections {
                target: controller
                function onLayoutChanged() {
                    if (!bannerLoader.active) return
                    bannerLoader.sourceComponent = null
                    bannerLoader.sourceComponent = Qt.binding(() => shell.connectionBanner)
                }
            }
        }
        Loader {
            id: layoutLoader
            objectName: "shellLayoutLoader"
            Layout.fillWidth: true
            Layout.fillHeight: true
            sourceComponent: controller.layout === "desktop" ? desktopLayout
                           : controller.layout === "tablet" ? tabletLayout : phoneLayout
        }
    }

    // Hosts the routed pages inside whichever layout is shown.
    component PageSlot: Item {
        id: slot
        clip: true
        Component.onCompleted: {
            pageHost.parent = slot
            pageHost.anchors.fill = slot
        }
    }

    // Given a width (`fill`), the texts take it, so they follow the reading direction and a narrow rail
    // wraps the date instead of cutting it at both ends; otherwise they keep their own width.
    component ClockView: Column {
        id: clockView
        property bool centred: false
        property bool fill: false
        readonly property real textWidth: Math.max(0, width - leftPadding - rightPadding)
        leftPadding: 12
        rightPadding: 12
        spacing: 2
        LiveClock { id: liveClock }
        Text {
            objectName: "clockTime"
            width: clockView.fill ? clockView.textWidth : implicitWidth
            horizontalAlignment: clockView.centred ? Text.AlignHCenter : Text.AlignLeft
            text: liveClock.timeText
            font: AppTextStyles.bodySmall.font
            color: AppColors.textSecondary
        }
        Text {
            objectName: "clockDate"
            width: clockView.fill ? clockView.textWidth : implicitWidth
            horizontalAlignment: clockView.centred ? Text.AlignHCenter : Text.AlignLeft
            wrapMode: Text.WordWrap
            text: liveClock.dateText
            font.family: AppTextStyles.bodySmall.family
            font.pixelSize: 11
            color: AppColors.textSecondary
            opacity: 0.7
        }
    }

    component DemoBanner: Rectangle {
        id: demoBanner
        implicitHeight: bannerRow.implicitHeight + 12
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: "#FF8C00" }
            GradientStop { position: 1; color: "#FF5C00" }
        }
        Row {
            id: bannerRow
            anchors.centerIn: parent
            spacing: 6
            MaterialIcon { name: "science"; size: 14; color: "white"; anchors.verticalCenter: parent.verticalCenter }
            Text {
                // Within the strip: a long translation is cut rather than spilling past the edges.
                width: Math.min(implicitWidth, demoBanner.width - 16 - 14 - bannerRow.spacing)
                elide: Text.ElideRight
                text: S.demoBanner
                color: "white"
                font.family: AppTextStyles.bodySmall.family
                font.pixelSize: AppTextStyles.bodySmall.size
                font.weight: Font.DemiBold
                font.letterSpacing: 0.5
                anchors.verticalCenter: parent.verticalCenter
            }
        }
        T.AbstractButton {
            anchors.fill: parent
            focusPolicy: Qt.StrongFocus
            onClicked: shell.go("/settings")
        }
    }

    component SidebarNavItem: ItemDelegate {
        id: navItem
        property string iconName
        property string label
        property bool selected: false
        property bool destructive: false
        readonly property color tint: destructive ? "#FF5C5C" : selected ? "#4A9EFF" : AppColors.textSecondary
        implicitHeight: 44
        leftPadding: 12
        rightPadding: 12
        focusPolicy: Qt.StrongFocus
        background: Rectangle {
            radius: 10
            color: navItem.down ? Qt.rgba(0x4A / 255, 0x9E / 255, 1, 0.2)
                 : navItem.selected ? Qt.rgba(0x4A / 255, 0x9E / 255, 1, 0.12)
                 : navItem.visualFocus ? Qt.rgba(0x4A / 255, 0x9E / 255, 1, 0.06) : "transparent"
            Behavior on color { ColorAnimation { duration: 200 } }
        }
        contentItem: Row {
            spacing: 12
            MaterialIcon { id: navIcon; name: navItem.iconName; size: 22; color: navItem.tint; anchors.verticalCenter: parent.verticalCenter }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, navItem.availableWidth - navIcon.width - 12)
                text: navItem.label
                elide: Text.ElideRight
                font.family: AppTextStyles.bodyMedium.family
                font.pixelSize: AppTextStyles.bodyMedium.size
                font.weight: navItem.selected ? Font.DemiBold : Font.Normal
                color: navItem.destructive ? "#FF5C5C" : navItem.selected ? AppColors.textPrimary : AppColors.textSecondary
            }
        }
    }

    component SidebarAvatar: Item {
        id: avatar
        property real size: 64
        property string emoji
        property var colors: []
        property bool hasFrame: false
        property var frameColors: []
        property real glow: 0
        readonly property real ring: Math.max(2, Math.min(4, 0.05 * size))
        readonly property real outer: hasFrame ? size + 4 + 2 * ring : size
        implicitWidth: outer
        implicitHeight: outer

        // Lists of two or three colours, drawn top-left to bottom-right.
        function stop(list, i) {
            if (!list || list.length === 0) return "transparent"
            if (i === 1 && list.length === 2) return Qt.rgba((list[0].r + list[1].r) / 2, (list[0].g + list[1].g) / 2,
                                                             (list[0].b + list[1].b) / 2, (list[0].a + list[1].a) / 2)
            return i === 0 ? list[0] : i === 2 ? list[list.length - 1] : list[1]
        }

        Rectangle {
            id: frameRing
            objectName: "avatarFrame"
            visible: avatar.hasFrame
            anchors.fill: parent
            radius: width / 2
            rotation: -45
            gradient: Gradient {
                GradientStop { position: 0; color: avatar.stop(avatar.frameColors, 0) }
                GradientStop { position: 0.5; color: avatar.stop(avatar.frameColors, 1) }
                GradientStop { position: 1; color: avatar.stop(avatar.frameColors, 2) }
            }
        }
        DropShadow {
            objectName: "avatarGlow"
            visible: avatar.hasFrame && avatar.glow > 0
            anchors.fill: frameRing
            source: frameRing
            transparentBorder: true
            radius: 10 * avatar.glow
            samples: 21
            spread: 0.1
            color: avatar.frameColors.length > 0 ? Qt.rgba(avatar.frameColors[0].r, avatar.frameColors[0].g,
                                                           avatar.frameColors[0].b, 0.5 * avatar.glow) : "transparent"
            z: -1
        }
        Rectangle {
            objectName: "avatarDisc"
            width: avatar.size
            height: avatar.size
            anchors.centerIn: parent
            radius: width / 2
            rotation: -45
            gradient: Gradient {
                GradientStop { position: 0; color: avatar.stop(avatar.colors, 0) }
                GradientStop { position: 1; color: avatar.stop(avatar.colors, 2) }
            }
        }
        Text {
            anchors.centerIn: parent
            text: avatar.emoji
            font.pixelSize: 0.45 * avatar.size
            // Named: the system's fallback would find a black-and-white symbol font first.
            font.family: "Noto Color Emoji"
        }
    }

    Component {
        id: desktopLayout
        Item {
            objectName: "desktopLayout"
            ShellProfileHeader {
                id: header
            }
            Connections {
                target: controller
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

                    ClockView { Layout.fillWidth: true; fill: true }

                    T.AbstractButton {
                        id: profileButton
                        objectName: "profileHeader"
                        Layout.fillWidth: true
                        Layout.leftMargin: 12
                        Layout.rightMargin: 12
                        implicitHeight: headerColumn.implicitHeight
                        focusPolicy: Qt.StrongFocus
                        onClicked: shell.push("/profile")
                        background: Rectangle {
                            radius: 10
                            color: profileButton.down ? Qt.rgba(0x4A / 255, 0x9E / 255, 1, 0.12) : "transparent"
                        }
                        Column {
                            id: headerColumn
                            width: parent.width
                            spacing: 6
                            SidebarAvatar {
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
                        model: controller.items
                        // A list taller than the window shows that it scrolls: a bar that stays, and a fade
                        // over the last visible entries while more wait below.
                        ScrollBar.vertical: ScrollBar {
                            objectName: "sidebarScrollBar"
                            policy: mainItems.scrolls ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
                        }
                        delegate: SidebarNavItem {
                            required property int index
                            required property string materialIcon
                            required property string route
                            required property string labelKey
                            width: ListView.view.width - (mainItems.scrolls ? 8 : 0)
                            iconName: materialIcon
                            label: shell.labelOf(labelKey)
                            selected: controller.selectedIndex === index
                            onClicked: shell.go(route)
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
                            model: controller.bottomItems
                            SidebarNavItem {
                                required property int index
                                required property string materialIcon
                                required property string route
                                required property string labelKey
                                width: parent.width
                                iconName: materialIcon
                                label: shell.labelOf(labelKey)
                                selected: controller.selectedIndex === index + controller.items.count
                                onClicked: shell.go(route)
                            }
                        }
                        Item { width: 1; height: 4 }
                        SidebarNavItem {
                            objectName: "logoutItem"
                            width: parent.width
                            iconName: "logout"
                            label: S.logout
                            destructive: true
                            onClicked: logoutDialog.open()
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
            PageSlot {
                anchors.left: sidebarDivider.right
                anchors.right: parent.right
                height: parent.height
            }
        }
    }

    Component {
        id: tabletLayout
        Item {
            objectName: "tabletLayout"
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
                        ClockView { width: rail.width; leftPadding: 4; rightPadding: 4; centred: true; fill: true }
                        Repeater {
                            model: controller.items
                            ItemDelegate {
                                id: destination
                                required property int index
                                required property string materialIcon
                                required property string route
                                required property string labelKey
                                width: rail.width
                                height: 56
                                focusPolicy: Qt.StrongFocus
                                readonly property bool selected: controller.selectedIndex === index
                                // The page a click opens comes up under the pointer: the label stays hidden
                                // until the pointer leaves, or it would be drawn over that page.
                                property bool tipDismissed: false
                                onClicked: {
                                    tipDismissed = true
                                    shell.go(destination.route)
                                }
                                onHoveredChanged: if (!hovered && !visualFocus) tipDismissed = false
                                onVisualFocusChanged: if (!hovered && !visualFocus) tipDismissed = false
                                // Beside its icon, on the page's side, rather than the default spot above it.
                                ToolTip {
                                    objectName: "railToolTip"
                                    visible: (destination.hovered || destination.visualFocus) && !destination.tipDismissed
                                    text: shell.labelOf(destination.labelKey)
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
            PageSlot {
                anchors.left: railDivider.right
                anchors.right: parent.right
                height: parent.height
            }
        }
    }

    Component {
        id: phoneLayout
        ColumnLayout {
            objectName: "phoneLayout"
            spacing: 0
            PageSlot {
                Layout.fillWidth: true
                Layout.fillHeight: true
            }
            Rectangle {
                objectName: "clockStrip"
                Layout.fillWidth: true
                implicitHeight: phoneClock.implicitHeight + 8
                color: AppColors.surface
                ClockView { id: phoneClock; anchors.centerIn: parent; centred: true }
            }
            Rectangle {
                objectName: "bottomBar"
                Layout.fillWidth: true
                implicitHeight: 64
                color: AppColors.surface
                Row {
                    anchors.fill: parent
                    Repeater {
                        model: controller.items
                        ItemDelegate {
                            id: barItem
                            required property int index
                            required property string materialIcon
                            required property string route
                            required property string labelKey
                            width: parent.width / 5
                            height: parent.height
                            focusPolicy: Qt.StrongFocus
                            readonly property bool selected: controller.selectedIndex === index
                            readonly property color tint: selected ? "#4A9EFF" : AppColors.textSecondary
                            onClicked: shell.go(barItem.route)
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
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    text: shell.labelOf(barItem.labelKey)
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
    }
}
