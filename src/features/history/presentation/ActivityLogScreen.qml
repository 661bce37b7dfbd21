// Not `pragma ComponentBehavior: Bound`: Qt 6.4 refuses bound ListView headers, footers and Loader components, all used here.
// Unbound, qmllint cannot tell that their use of this file's ids is sound, so its unqualified-access check is off
// around them (marked below).
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import Korvalune

// The activity log: one timeline of what was watched, grouped by day, under three figures (total time,
// contents, streak) and the type filters. Read when the screen opens; entries are not actionable.
Rectangle {
    id: screen
    objectName: "activityLogScreen"
    color: AppColors.background

    property alias controller: controller

    ActivityLogController { id: controller }

    component StatItem: ColumnLayout {
        id: stat
        property string icon
        property string value
        property string label
        property color tint
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        spacing: 4
        MaterialIcon { Layout.alignment: Qt.AlignHCenter; name: stat.icon; size: 22; color: stat.tint }
        Text {
            objectName: "statValue"
            Layout.alignment: Qt.AlignHCenter
            text: stat.value
            color: stat.tint
            font.family: AppTextStyles.titleMedium.family
            font.pixelSize: 18
            font.weight: Font.Bold
        }
        Text {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: stat.label
            elide: Text.ElideRight
            color: AppColors.textSecondary
            font.family: AppTextStyles.bodySmall.family
            font.pixelSize: 11
        }
    }

    component StatDivider: Rectangle {
        Layout.preferredWidth: 1
        Layout.preferredHeight: 40
        color: AppColors.surfaceVariant
    }

    component FilterChip: T.AbstractButton {
        id: chip
        property string value
        property string iconName
        property bool selected
        objectName: "filterChip_" + value
        focusPolicy: Qt.StrongFocus
        implicitHeight: 36
        implicitWidth: chipRow.implicitWidth + 28
        background: Rectangle {
            radius: 18
            color: chip.selected ? AppColors.withAlpha("#4A9EFF", 0.18)
                 : chip.down ? Qt.darker(AppColors.surfaceVariant, 1.1) : AppColors.surfaceVariant
            border.width: chip.selected ? 1 : 0
            border.color: "#4A9EFF"
        }
        contentItem: Item {
            RowLayout {
                id: chipRow
                anchors.centerIn: parent
                spacing: 6
                MaterialIcon {
                    visible: chip.iconName !== ""
                    name: chip.iconName
                    size: 16
                    color: chip.selected ? "#4A9EFF" : AppColors.textSecondary
                }
                Text {
                    text: chip.text
                    color: chip.selected ? "#4A9EFF" : AppColors.textPrimary
                    font.family: AppTextStyles.bodyMedium.family
                    font.pixelSize: 13
                    font.weight: chip.selected ? Font.DemiBold : Font.Normal
                }
            }
        }
    }

    ShimmerListLoader {
        objectName: "activityLoading"
        visible: controller.status === LoadStatus.Loading
        anchors.fill: parent
        anchors.margins: 16
        itemCount: 6
        itemHeight: 72
    }

    ColumnLayout {
        visible: controller.status !== LoadStatus.Loading
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.preferredHeight: 56
            Layout.leftMargin: 4
            spacing: 4
            ToolButton {
                objectName: "activityBack"
                visible: AppRouter.canPop
                contentItem: MaterialIcon { name: LayoutMirroring.enabled ? "arrow_forward" : "arrow_back"; color: AppColors.textPrimary }
                onClicked: AppRouter.pop()
            }
            Text {
                horizontalAlignment: Text.AlignLeft
                Layout.fillWidth: true
                Layout.leftMargin: AppRouter.canPop ? 0 : 12
                text: S.activityLog
                font.family: AppTextStyles.titleLarge.family
                font.pixelSize: 20
                font.weight: Font.DemiBold
                color: AppColors.textPrimary
                elide: Text.ElideRight
            }
        }

        ErrorView {
            objectName: "activityError"
            visible: controller.status === LoadStatus.Error
            Layout.fillWidth: true
            Layout.fillHeight: true
            message: controller.errorMessage
            retry: function () { controller.load() }
        }

        ListView {
            id: timeline
            objectName: "activityTimeline"
            visible: controller.status === LoadStatus.Success
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: controller.timeline
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            // qmllint disable unqualified
            header: ColumnLayout {
                width: timeline.width
                spacing: 12
                Rectangle {
                    objectName: "activityStats"
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    Layout.topMargin: 4
                    implicitHeight: statsRow.implicitHeight + 28
                    radius: 16
                    color: AppColors.surface
                    RowLayout {
                        id: statsRow
                        anchors.fill: parent
                        anchors.margins: 14
                        spacing: 8
                        StatItem {
                            objectName: "statTotal"
                            icon: "schedule"; value: controller.totalTime; label: S.totalWatched; tint: "#4A9EFF"
                        }
                        StatDivider {}
                        StatItem {
                            objectName: "statContents"
                            icon: "movie"; value: String(controller.entryCount); label: S.contentsWatched; tint: "#8B5CF6"
                        }
                        StatDivider {}
                        StatItem {
                            objectName: "statStreak"
                            icon: "local_fire_department"; value: String(controller.streak); label: S.activityStreak
                            tint: "#FF5C5C"
                        }
                    }
                }
                Flickable {
                    objectName: "activityFilters"
                    Layout.fillWidth: true
                    Layout.preferredHeight: 40
                    Layout.bottomMargin: 8
                    contentWidth: chips.implicitWidth + 32
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds
                    Row {
                        id: chips
                        x: 16
                        spacing: 8
                        Repeater {
                            model: [{ value: "all", label: S.filterAll, icon: "" },
                                    { value: "live", label: S.filterLive, icon: "live_tv" },
                                    { value: "vod", label: S.filterMovies, icon: "movie" },
                                    { value: "series", label: S.filterSeries, icon: "tv" }]
                            delegate: FilterChip {
                                required property var modelData
                                value: modelData.value
                                text: modelData.label
                                iconName: modelData.icon
                                selected: controller.filter === modelData.value
                                onClicked: controller.filter = modelData.value
                            }
                        }
                    }
                }
            }

            footer: Item {
                width: timeline.width
                height: controller.timeline.count === 0
                        ? Math.max(200, timeline.height - (timeline.headerItem ? timeline.headerItem.height : 0))
                        : 24
                Column {
                    objectName: "activityEmpty"
                    visible: controller.timeline.count === 0
                    anchors.centerIn: parent
                    spacing: 12
                    MaterialIcon {
                        anchors.horizontalCenter: parent.horizontalCenter
                        name: "history"
                        size: 56
                        color: AppColors.textSecondary
                    }
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: Math.min(implicitWidth, timeline.width - 32)
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        text: S.activityLogEmpty
                        color: AppColors.textSecondary
                        font: AppTextStyles.bodyMedium.font
                    }
                }
            }
            // qmllint enable unqualified

            delegate: Loader {
                id: rowLoader
                required property int index
                required property string kind
                required property string label
                required property string total
                required property string typeColor
                required property string badge
                required property string imageUrl
                required property bool square
                required property string watchedAt
                required property string duration
                required property real progress
                required property string progressText
                required property bool last
                objectName: "timelineRow_" + index
                width: ListView.view.width
                // qmllint disable unqualified
                sourceComponent: kind === "header" ? headerRow : entryRow
                // qmllint enable unqualified
            }
        }
    }

    Component {
        id: headerRow
        Item {
            id: group
            objectName: "groupHeader"
            readonly property var row: parent
            implicitHeight: 44
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 16
                anchors.rightMargin: 16
                spacing: 8
                MaterialIcon { name: "calendar_today"; size: 16; color: AppColors.textSecondary }
                Text {
                    objectName: "groupLabel"
                    horizontalAlignment: Text.AlignLeft
                    Layout.fillWidth: true
                    text: group.row.label
                    elide: Text.ElideRight
                    color: AppColors.textPrimary
                    font.family: AppTextStyles.titleMedium.family
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                }
                Rectangle {
                    implicitWidth: totalText.implicitWidth + 16
                    implicitHeight: 22
                    radius: 11
                    color: AppColors.withAlpha("#4A9EFF", 0.15)
                    Text {
                        id: totalText
                        objectName: "groupTotal"
                        anchors.centerIn: parent
                        text: group.row.total
                        color: "#4A9EFF"
                        font.pixelSize: 12
                        font.weight: Font.DemiBold
                    }
                }
            }
        }
    }

    Component {
        id: entryRow
        Item {
            id: entry
            objectName: "timelineEntry"
            readonly property var row: parent
            readonly property color tint: entry.row.typeColor === "" ? AppColors.textSecondary : entry.row.typeColor
            implicitHeight: card.implicitHeight + 10
            // The rail: a dot in the type's colour and, except under the group's last entry, a line down.
            Rectangle {
                objectName: "railDot"
                x: 16 + 6
                y: 22
                width: 12
                height: 12
                radius: 6
                color: entry.tint
            }
            Rectangle {
                objectName: "railLine"
                visible: !entry.row.last
                x: 16 + 11
                y: 34
                width: 2
                height: entry.height - 34
                color: AppColors.surfaceVariant
            }
            Rectangle {
                id: card
                x: 48
                width: entry.width - 48 - 16
                implicitHeight: cardRow.implicitHeight + 20
                radius: 12
                color: AppColors.surface
                RowLayout {
                    id: cardRow
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.margins: 10
                    spacing: 12
                    CachedImage {
                        Layout.preferredWidth: entry.row.square ? 56 : 46
                        Layout.preferredHeight: entry.row.square ? 56 : 64
                        Layout.alignment: Qt.AlignTop
                        boxWidth: entry.row.square ? 56 : 46
                        boxHeight: entry.row.square ? 56 : 64
                        address: entry.row.imageUrl
                        radius: 6
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 6
                        RowLayout {
                            Layout.fillWidth: true
                            spacing: 8
                            Rectangle {
                                objectName: "typeBadge"
                                implicitWidth: badgeText.implicitWidth + 12
                                implicitHeight: 20
                                radius: 6
                                color: AppColors.withAlpha(entry.tint, 0.15)
                                Text {
                                    id: badgeText
                                    objectName: "typeBadgeText"
                                    anchors.centerIn: parent
                                    text: entry.row.badge
                                    color: entry.tint
                                    font.pixelSize: 11
                                    font.weight: Font.Bold
                                }
                            }
                            Text {
                                objectName: "entryName"
                                horizontalAlignment: Text.AlignLeft
                                Layout.fillWidth: true
                                text: entry.row.label
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                color: AppColors.textPrimary
                                font.family: AppTextStyles.bodyLarge.family
                                font.pixelSize: 14
                                font.weight: Font.DemiBold
                            }
                        }
                        RowLayout {
                            spacing: 4
                            MaterialIcon { name: "schedule"; size: 14; color: AppColors.textSecondary }
                            Text {
                                objectName: "entryWatchedAt"
                                text: entry.row.watchedAt
                                color: AppColors.textSecondary
                                font.pixelSize: 12
                            }
                            MaterialIcon {
                                Layout.leftMargin: 8
                                visible: entry.row.duration !== ""
                                name: "timer"
                                size: 14
                                color: AppColors.textSecondary
                            }
                            Text {
                                objectName: "entryDuration"
                                visible: entry.row.duration !== ""
                                text: entry.row.duration
                                color: AppColors.textSecondary
                                font.pixelSize: 12
                            }
                        }
                        RowLayout {
                            objectName: "entryProgress"
                            visible: entry.row.progress > 0
                            Layout.fillWidth: true
                            spacing: 8
                            Rectangle {
                                Layout.fillWidth: true
                                Layout.preferredHeight: 4
                                radius: 2
                                color: AppColors.surfaceVariant
                                Rectangle {
                                    width: parent.width * entry.row.progress
                                    height: parent.height
                                    radius: 2
                                    color: "#4A9EFF"
                                }
                            }
                            Text {
                                objectName: "entryProgressText"
                                text: entry.row.progressText
                                color: AppColors.textSecondary
                                font.pixelSize: 11
                            }
                        }
                    }
                }
            }
        }
    }
}
