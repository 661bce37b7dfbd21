pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import Korvalune

// All achievements with the player's progress: the player card, seven tabs of cards and a detail sheet
// from which an unlocked one is shared. Pushed over the screen that opens it; back closes it.
Rectangle {
    id: screen
    objectName: "achievementsScreen"
    color: AppColors.background

    property alias controller: controller
    property alias detail: detailSheet
    property bool collapsed: false
    readonly property real windowWidth: Window.window ? Window.window.width : width
    readonly property int columns: controller.columnsForWidth(windowWidth)
    // Asked to close when nothing (such as a StackView) takes it off.
    signal closed()

    function close() {
        if (StackView.view) StackView.view.pop()
        else screen.closed()
    }

    AchievementsController {
        id: controller
        onCloseRequested: screen.close()
        onShared: (path) => snack.show(S.cardSaved(path), "success")
        onShareFailed: (message) => snack.show(S.errorGeneric(message), "error")
    }

    readonly property var tabInfos: [
        { label: S.filterAll, icon: "grid_view" },
        { label: S.watchingTab, icon: "play_circle_outline" },
        { label: S.marathonTab, icon: "local_fire_department" },
        { label: S.explorerTab, icon: "explore" },
        { label: S.genresTab, icon: "movie_filter" },
        { label: S.collectionTab, icon: "collections_bookmark" },
        { label: S.specialTab, icon: "auto_awesome" }
    ]

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.preferredHeight: 56
            Layout.leftMargin: 4
            Layout.rightMargin: 16
            spacing: 8
            ToolButton {
                objectName: "achievementsBack"
                contentItem: MaterialIcon { name: LayoutMirroring.enabled ? "arrow_forward" : "arrow_back"; color: AppColors.textPrimary }
                onClicked: screen.close()
            }
            Text {
                text: "\uf091"
                font.family: "Font Awesome 6 Free"
                font.weight: Font.Black
                font.pixelSize: 20
                color: "#FFD700"
            }
            Text {
                horizontalAlignment: Text.AlignLeft
                Layout.fillWidth: true
                text: S.trophies
                font.family: AppTextStyles.titleLarge.family
                font.pixelSize: 20
                font.weight: Font.DemiBold
                color: AppColors.textPrimary
                elide: Text.ElideRight
            }
        }

        ShimmerListLoader {
            objectName: "achievementsLoading"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: controller.loading
            itemCount: 6
            itemHeight: 72
        }

        ErrorView {
            objectName: "achievementsError"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: !controller.loading && controller.failed
            message: controller.errorText
            retry: function () { controller.retry() }
        }

        PlayerCard {
            objectName: "achievementsPlayerCard"
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.bottomMargin: 8
            visible: !controller.loading && !controller.failed && !screen.collapsed
        }

        Flickable {
            id: tabStrip
            objectName: "achievementsTabs"
            Layout.fillWidth: true
            Layout.preferredHeight: 48
            visible: !controller.loading && !controller.failed
            contentWidth: tabRow.implicitWidth
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            Row {
                id: tabRow
                height: parent.height
                leftPadding: 8
                Repeater {
                    model: screen.tabInfos
                    delegate: T.AbstractButton {
                        id: tabButton
                        required property var modelData
                        required property int index
                        objectName: "achievementsTab" + index
                        height: tabRow.height
                        implicitWidth: tabContent.implicitWidth + 24
                        focusPolicy: Qt.StrongFocus
                        readonly property bool current: pages.currentIndex === index
                        background: Rectangle {
                            radius: 8
                            color: tabButton.down ? AppColors.withAlpha("#4A9EFF", 0.15) : "transparent"
                            Rectangle {
                                anchors.bottom: parent.bottom
                                anchors.horizontalCenter: parent.horizontalCenter
                                width: parent.width - 12
                                height: 3
                                radius: 1.5
                                color: "#4A9EFF"
                                visible: tabButton.current
                            }
                        }
                        contentItem: Item {
                            implicitWidth: tabContent.implicitWidth
                            Row {
                                id: tabContent
                                anchors.centerIn: parent
                                spacing: 6
                                MaterialIcon {
                                    name: tabButton.modelData.icon
                                    size: 18
                                    color: tabButton.current ? "#4A9EFF" : AppColors.textSecondary
                                    anchors.verticalCenter: parent.verticalCenter
                                }
                                Text {
                                    text: tabButton.modelData.label
                                    anchors.verticalCenter: parent.verticalCenter
                                    color: tabButton.current ? "#4A9EFF" : AppColors.textSecondary
                                    font.family: AppTextStyles.bodyMedium.family
                                    font.pixelSize: 14
                                    font.weight: tabButton.current ? Font.DemiBold : Font.Normal
                                }
                            }
                        }
                        onClicked: pages.currentIndex = index
                    }
                }
            }
        }
        Rectangle {
            Layout.fillWidth: true
            height: 1
            color: AppColors.surfaceVariant
            visible: tabStrip.visible
        }

        StackLayout {
            id: pages
            objectName: "achievementsPages"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: !controller.loading && !controller.failed
            onCurrentIndexChanged: screen.collapsed = false
            Repeater {
                model: 7
                delegate: LazyTab {
                    id: page
                    required property int index
                    ready: !controller.loading && !controller.failed
                    content: AchievementGrid { model: controller.tab(page.index) }
                }
            }
        }
    }

    component PlayerCard: Rectangle {
        implicitHeight: cardRow.implicitHeight + 32
        radius: 16
        color: AppColors.surface
        border.width: 1
        border.color: AppColors.withAlpha("#8B5CF6", 0.3)
        RowLayout {
            id: cardRow
            anchors.fill: parent
            anchors.margins: 16
            spacing: 16
            Item {
                Layout.preferredWidth: 64
                Layout.preferredHeight: 64
                GradientRoundedRect { anchors.fill: parent; radius: 32; colors: ["#4A9EFF", "#8B5CF6"] }
                Text {
                    objectName: "achievementsLevel"
                    anchors.centerIn: parent
                    text: controller.level
                    font.family: AppTextStyles.titleLarge.family
                    font.pixelSize: 24
                    font.weight: Font.Black
                    color: "white"
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 8
                    Text {
                        objectName: "achievementsTitle"
                        horizontalAlignment: Text.AlignLeft
                        Layout.fillWidth: true
                        text: controller.title
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.family: AppTextStyles.titleLarge.family
                        font.pixelSize: 18
                        font.weight: Font.Bold
                        color: AppColors.textPrimary
                    }
                    Rectangle {
                        implicitWidth: countRow.implicitWidth + 16
                        implicitHeight: countRow.implicitHeight + 8
                        radius: 12
                        color: AppColors.withAlpha("#FFD700", 0.15)
                        Row {
                            id: countRow
                            anchors.centerIn: parent
                            spacing: 6
                            Text {
                                text: "\uf091"
                                font.family: "Font Awesome 6 Free"
                                font.weight: Font.Black
                                font.pixelSize: 12
                                color: "#FFD700"
                                anchors.verticalCenter: parent.verticalCenter
                            }
                            Text {
                                objectName: "achievementsCount"
                                text: controller.unlockedCount + "/" + controller.totalCount
                                font.family: AppTextStyles.bodyMedium.family
                                font.pixelSize: 13
                                font.weight: Font.DemiBold
                                color: "#FFD700"
                            }
                        }
                    }
                }
                Text {
                    objectName: "achievementsScore"
                    horizontalAlignment: Text.AlignLeft
                    Layout.fillWidth: true
                    text: S.scoreAndLevel(controller.score, controller.level)
                    elide: Text.ElideRight
                    font.family: AppTextStyles.bodyMedium.family
                    font.pixelSize: 13
                    color: AppColors.textSecondary
                }
                RowLayout {
                    Layout.fillWidth: true
                    Text {
                        horizontalAlignment: Text.AlignLeft
                        Layout.fillWidth: true
                        text: S.nextLevel
                        elide: Text.ElideRight
                        font.family: AppTextStyles.bodySmall.family
                        font.pixelSize: 12
                        color: AppColors.textSecondary
                    }
                    Text {
                        objectName: "achievementsLevelPercent"
                        text: Math.floor(controller.levelProgress * 100) + "%"
                        font.family: AppTextStyles.bodySmall.family
                        font.pixelSize: 12
                        font.weight: Font.DemiBold
                        color: "#4A9EFF"
                    }
                }
                Rectangle {
                    Layout.fillWidth: true
                    height: 6
                    radius: 3
                    color: AppColors.surfaceVariant
                    Rectangle {
                        width: parent.width * Math.max(0, Math.min(1, controller.levelProgress))
                        height: parent.height
                        radius: 3
                        color: "#4A9EFF"
                    }
                }
            }
        }
    }

    component AchievementGrid: Item {
        id: gridHolder
        property AchievementListModel model
        Column {
            anchors.centerIn: parent
            spacing: 12
            visible: !gridHolder.model || gridHolder.model.count === 0
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "\uf023"
                font.family: "Font Awesome 6 Free"
                font.weight: Font.Black
                font.pixelSize: 40
                color: AppColors.textSecondary
            }
            Text {
                text: S.noTrophyInCategory
                font.family: AppTextStyles.bodyMedium.family
                font.pixelSize: 14
                color: AppColors.textSecondary
            }
        }
        GridView {
            id: grid
            objectName: "achievementsGrid"
            anchors.fill: parent
            anchors.margins: 12
            visible: gridHolder.model && gridHolder.model.count > 0
            model: gridHolder.model
            clip: true
            cellWidth: width / screen.columns
            cellHeight: 170
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}
            onContentYChanged: screen.collapsed = contentY > 40
            delegate: Item {
                id: cell
                required property var achievement
                required property string achievementId
                required property string shownTitle
                required property string shownDescription
                required property bool unlocked
                required property bool secret
                required property real progress
                required property int percent
                required property var currentValue
                required property int target
                required property string dateText
                required property color tone
                required property var iconColors
                required property string categoryLabel
                required property string categoryIcon
                width: grid.cellWidth
                height: grid.cellHeight
                AchievementCard {
                    anchors.fill: parent
                    anchors.margins: 6
                    entry: cell
                }
            }
        }
    }

    component AchievementCard: FocusableCard {
        id: card
        property var entry
        objectName: "achievementCard_" + entry.achievementId
        radius: 14
        // Sized by its grid cell, not by its content.
        implicitWidth: 160
        implicitHeight: 158
        onActivated: detailSheet.openFor(entry)
        Rectangle {
            anchors.fill: parent
            radius: 14
            color: card.entry.unlocked ? AppColors.withAlpha(card.entry.tone, 0.12) : AppColors.surface
            border.width: 1
            border.color: card.entry.unlocked ? AppColors.withAlpha(card.entry.tone, 0.6) : AppColors.surfaceVariant
        }
        Rectangle {
            visible: card.entry.unlocked
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.margins: 8
            width: 20
            height: 20
            radius: 10
            color: "#4CAF50"
            MaterialIcon { anchors.centerIn: parent; name: "check"; size: 14; color: "white" }
        }
        Column {
            anchors.fill: parent
            anchors.margins: 12
            spacing: 6
            AchievementIcon {
                achievement: card.entry.achievement
                size: 40
                locked: !card.entry.unlocked
                secret: card.entry.secret
                colors: card.entry.iconColors
            }
            Text {
                objectName: "achievementCardTitle"
                horizontalAlignment: Text.AlignLeft
                width: parent.width
                text: card.entry.shownTitle
                textFormat: Text.PlainText
                maximumLineCount: 1
                elide: Text.ElideRight
                font.family: AppTextStyles.titleMedium.family
                font.pixelSize: 14
                font.weight: Font.Bold
                color: AppColors.textPrimary
            }
            Text {
                objectName: "achievementCardDescription"
                horizontalAlignment: Text.AlignLeft
                width: parent.width
                text: card.entry.shownDescription
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font.family: AppTextStyles.bodySmall.family
                font.pixelSize: 12
                color: AppColors.textSecondary
            }
            RowLayout {
                width: parent.width
                visible: !card.entry.unlocked && !card.entry.secret
                spacing: 8
                Rectangle {
                    Layout.fillWidth: true
                    height: 4
                    radius: 2
                    color: AppColors.surfaceVariant
                    Rectangle {
                        width: parent.width * card.entry.progress
                        height: parent.height
                        radius: 2
                        color: Qt.rgba(AppColors.textSecondary.r + (card.entry.tone.r - AppColors.textSecondary.r) * card.entry.progress,
                                       AppColors.textSecondary.g + (card.entry.tone.g - AppColors.textSecondary.g) * card.entry.progress,
                                       AppColors.textSecondary.b + (card.entry.tone.b - AppColors.textSecondary.b) * card.entry.progress, 1)
                    }
                }
                Text {
                    objectName: "achievementCardPercent"
                    text: card.entry.percent + "%"
                    font.family: AppTextStyles.bodySmall.family
                    font.pixelSize: 11
                    color: AppColors.textSecondary
                }
            }
            Text {
                objectName: "achievementCardDate"
                visible: card.entry.unlocked && card.entry.dateText.length > 0
                text: card.entry.dateText
                font.family: AppTextStyles.bodySmall.family
                font.pixelSize: 11
                color: card.entry.tone
            }
        }
    }

    Popup {
        id: detailSheet
        objectName: "achievementDetail"
        property var entry: null
        function openFor(e) { entry = e; open() }
        modal: true
        focus: true
        parent: Overlay.overlay
        // Kept inside the window: a tall sheet is moved up rather than cut at the bottom.
        margins: 0
        enter: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 150 } }
        exit: Transition { NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 120 } }
        width: Math.min(parent ? parent.width : 480, 480)
        x: parent ? (parent.width - width) / 2 : 0
        y: parent ? parent.height - height : 0
        padding: 24
        background: Rectangle {
            color: AppColors.surface
            radius: 20
            Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 20; color: parent.color }
        }
        contentItem: Column {
            spacing: 12
            readonly property var e: detailSheet.entry
            AchievementIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                achievement: parent.e ? parent.e.achievement : null
                size: 80
                locked: parent.e ? !parent.e.unlocked : true
                secret: parent.e ? parent.e.secret : false
                colors: parent.e ? parent.e.iconColors : []
            }
            Text {
                objectName: "achievementDetailTitle"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: parent.e ? parent.e.shownTitle : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.family: AppTextStyles.titleLarge.family
                font.pixelSize: 20
                font.weight: Font.Bold
                color: AppColors.textPrimary
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: parent.e ? parent.e.shownDescription : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.family: AppTextStyles.bodyMedium.family
                font.pixelSize: 14
                color: AppColors.textSecondary
            }
            Column {
                width: parent.width
                spacing: 6
                visible: parent.e ? !parent.e.unlocked && !parent.e.secret : false
                Text {
                    objectName: "achievementDetailValue"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: detailSheet.entry ? detailSheet.entry.currentValue + " / " + detailSheet.entry.target : ""
                    font.family: AppTextStyles.bodyMedium.family
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                    color: AppColors.textPrimary
                }
                Rectangle {
                    width: parent.width
                    height: 6
                    radius: 3
                    color: AppColors.surfaceVariant
                    Rectangle {
                        width: parent.width * (detailSheet.entry ? detailSheet.entry.progress : 0)
                        height: parent.height
                        radius: 3
                        color: detailSheet.entry ? detailSheet.entry.tone : "#4A9EFF"
                    }
                }
            }
            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                visible: parent.e ? parent.e.unlocked : false
                width: unlockedRow.implicitWidth + 20
                height: unlockedRow.implicitHeight + 10
                radius: 14
                color: AppColors.withAlpha("#4CAF50", 0.15)
                Row {
                    id: unlockedRow
                    anchors.centerIn: parent
                    spacing: 6
                    MaterialIcon { name: "check_circle"; size: 16; color: "#4CAF50"; anchors.verticalCenter: parent.verticalCenter }
                    Text {
                        objectName: "achievementDetailUnlocked"
                        text: S.unlockedLabel + (detailSheet.entry && detailSheet.entry.dateText.length > 0
                                                 ? " • " + detailSheet.entry.dateText : "")
                        font.family: AppTextStyles.bodyMedium.family
                        font.pixelSize: 13
                        font.weight: Font.DemiBold
                        color: "#4CAF50"
                    }
                }
            }
            Button {
                id: shareButton
                objectName: "achievementShare"
                width: parent.width
                visible: parent.e ? parent.e.unlocked : false
                focus: visible
                text: "Partager ce trophée"
                icon.source: ""
                // Readable on the trophy's own colour, light ones (cyan, yellow) included.
                readonly property color ink: AppColors.textOn(detailSheet.entry ? detailSheet.entry.tone : "#4A9EFF")
                contentItem: Row {
                    spacing: 8
                    leftPadding: (shareButton.availableWidth - implicitWidth) / 2
                    MaterialIcon { name: "share"; size: 18; color: shareButton.ink; anchors.verticalCenter: parent.verticalCenter }
                    Text {
                        text: shareButton.text
                        color: shareButton.ink
                        font.family: AppTextStyles.bodyMedium.family
                        font.pixelSize: 15
                        font.weight: Font.DemiBold
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
                background: Rectangle {
                    implicitHeight: 44
                    radius: 12
                    color: detailSheet.entry ? detailSheet.entry.tone : "#4A9EFF"
                    opacity: shareButton.down ? 0.8 : 1
                }
                onClicked: {
                    const id = detailSheet.entry.achievementId
                    detailSheet.close()
                    controller.share(id)
                }
            }
            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: categoryRow.implicitWidth + 20
                height: categoryRow.implicitHeight + 10
                radius: 14
                color: AppColors.surfaceVariant
                Row {
                    id: categoryRow
                    anchors.centerIn: parent
                    spacing: 6
                    MaterialIcon {
                        name: detailSheet.entry ? detailSheet.entry.categoryIcon : ""
                        size: 16
                        color: AppColors.textSecondary
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Text {
                        text: detailSheet.entry ? detailSheet.entry.categoryLabel : ""
                        font.family: AppTextStyles.bodySmall.family
                        font.pixelSize: 12
                        color: AppColors.textSecondary
                    }
                }
            }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 8
                visible: parent.e ? parent.e.secret : false
                Text {
                    text: "\uf070"
                    font.family: "Font Awesome 6 Free"
                    font.pixelSize: 14
                    color: AppColors.textSecondary
                }
                Text {
                    text: S.secretTrophyMessage
                    font.family: AppTextStyles.bodySmall.family
                    font.pixelSize: 13
                    color: AppColors.textSecondary
                }
            }
        }
    }

    SnackBar { id: snack }
}
