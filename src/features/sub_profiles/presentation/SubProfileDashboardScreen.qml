// Not `pragma ComponentBehavior: Bound`: Qt 6.4 refuses bound ListView headers and footers, both used here.
// Unbound, qmllint cannot tell that the components' use of this file's ids is sound, so its unqualified-access
// check is off around them (marked below).
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import Korvalune

// The family dashboard: viewing time and contents of the whole family and of each viewer, then the
// latest history of every viewer with a filter by viewer.
Rectangle {
    id: screen
    objectName: "subProfileDashboardScreen"
    color: AppColors.background

    readonly property alias controller: controller

    function typeLabel(type) {
        if (type === "live") return S.liveLabel
        if (type === "vod") return S.movie
        if (type === "series") return S.serie
        return type
    }

    // A viewer filter chip; the first one, for everybody, has the id -1.
    // qmllint disable unqualified
    component FilterChip: T.AbstractButton {
        id: chip
        property var chipId
        property string chipLabel
        property bool chipSelected
        objectName: "chip_" + chipId
        width: chipText.implicitWidth + 28
        height: 34
        y: 2
        focusPolicy: Qt.StrongFocus
        onClicked: controller.filter = chip.chipId
        background: Rectangle {
            radius: 17
            color: chip.chipSelected ? AppColors.primary : AppColors.surface
            opacity: chip.down ? 0.7 : 1
        }
        contentItem: Text {
            font.family: AppTextStyles.bodyMedium.family
            id: chipText
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            text: chip.chipLabel
            textFormat: Text.PlainText
            color: chip.chipSelected ? "white" : AppColors.textSecondary
            font.pixelSize: 13
            font.weight: chip.chipSelected ? Font.DemiBold : Font.Normal
        }
    }
    // qmllint enable unqualified

    SubProfileDashboardController { id: controller }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.preferredHeight: 56
            Layout.leftMargin: 16
            spacing: 4
            PageBackButton { objectName: "dashboardBack" }
            Text {
                horizontalAlignment: Text.AlignLeft
                Layout.fillWidth: true
                text: S.familyDashboardTitle
                elide: Text.ElideRight
                font.family: AppTextStyles.titleLarge.family
                font.pixelSize: 20
                font.weight: Font.DemiBold
                color: AppColors.textPrimary
            }
            ToolButton {
                objectName: "dashboardRefresh"
                Layout.rightMargin: 4
                contentItem: MaterialIcon { name: "refresh"; color: AppColors.textPrimary }
                onClicked: controller.refresh()
            }
        }

        ShimmerListLoader {
            objectName: "dashboardLoading"
            visible: controller.loading
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.margins: 16
        }

        ListView {
            id: list
            objectName: "dashboardList"
            visible: !controller.loading
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            spacing: 8
            boundsBehavior: Flickable.DragOverBounds
            model: controller.history
            ScrollBar.vertical: ScrollBar {}
            // The header grows as the figures arrive: until the viewer scrolls, the family card stays in view.
            property bool keepTop: true
            onMovementStarted: keepTop = false
            onVisibleChanged: if (visible) { keepTop = true; positionViewAtBeginning() }

            // qmllint disable unqualified
            header: Column {
                id: head
                width: list.width
                onHeightChanged: if (list.keepTop) list.positionViewAtBeginning()
                spacing: 16
                topPadding: 8
                bottomPadding: 8

                // The family card.
                Rectangle {
                    objectName: "familyCard"
                    x: 16
                    width: head.width - 32
                    height: 110
                    radius: 16
                    gradient: Gradient {
                        orientation: Gradient.Horizontal
                        GradientStop { position: 0; color: "#4A9EFF" }
                        GradientStop { position: 1; color: "#8B5CF6" }
                    }
                    RowLayout {
                        anchors.fill: parent
                        anchors.margins: 20
                        spacing: 16
                        MaterialIcon { name: "family_restroom"; size: 40; color: "white" }
                        Column {
                            Layout.fillWidth: true
                            Text {
                                horizontalAlignment: Text.AlignLeft
                                font.family: AppTextStyles.bodyMedium.family
                                width: parent.width
                                text: S.totalFamilyTime
                                elide: Text.ElideRight
                                color: Qt.rgba(1, 1, 1, 0.85)
                                font.pixelSize: 13
                            }
                            Text {
                                font.family: AppTextStyles.bodyMedium.family
                                objectName: "familyTime"
                                text: controller.familyTime
                                color: "white"
                                font.pixelSize: 28
                                font.bold: true
                            }
                        }
                        Column {
                            Text {
                                font.family: AppTextStyles.bodyMedium.family
                                objectName: "familyCount"
                                anchors.right: parent.right
                                text: controller.familyCount
                                color: "white"
                                font.pixelSize: 24
                                font.bold: true
                            }
                            Text {
                                font.family: AppTextStyles.bodyMedium.family
                                anchors.right: parent.right
                                text: S.contentsLabel
                                color: Qt.rgba(1, 1, 1, 0.85)
                                font.pixelSize: 13
                            }
                        }
                    }
                }

                // One card per viewer.
                ListView {
                    objectName: "viewerCards"
                    width: head.width
                    height: 100
                    orientation: ListView.Horizontal
                    spacing: 10
                    leftMargin: 16
                    rightMargin: 16
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds
                    model: controller.cards
                    delegate: Rectangle {
                        id: card
                        required property string name
                        required property bool isChild
                        required property string time
                        required property int count
                        width: 150
                        height: 100
                        radius: 12
                        color: AppColors.surface
                        border.width: isChild ? 1.5 : 0
                        border.color: Qt.rgba(1, 0.6, 0, 0.5)
                        Column {
                            anchors.fill: parent
                            anchors.margins: 12
                            spacing: 6
                            Row {
                                width: parent.width
                                spacing: 4
                                MaterialIcon {
                                    visible: card.isChild
                                    name: "child_care"
                                    size: 16
                                    color: "orange"
                                }
                                Text {
                                    horizontalAlignment: Text.AlignLeft
                                    font.family: AppTextStyles.bodyMedium.family
                                    width: parent.width - (card.isChild ? 20 : 0)
                                    text: card.name
                                    textFormat: Text.PlainText
                                    elide: Text.ElideRight
                                    maximumLineCount: 1
                                    color: AppColors.textPrimary
                                    font.pixelSize: 14
                                    font.weight: Font.DemiBold
                                }
                            }
                            Text {
                                font.family: AppTextStyles.bodyMedium.family
                                objectName: "viewerTime"
                                text: card.time
                                color: "#4A9EFF"
                                font.pixelSize: 18
                                font.bold: true
                            }
                            Text {
                                font.family: AppTextStyles.bodyMedium.family
                                text: S.contentCount(card.count)
                                color: AppColors.textSecondary
                                font.pixelSize: 12
                            }
                        }
                    }
                }

                // The filter chips.
                ListView {
                    objectName: "filterChips"
                    width: head.width
                    height: 38
                    orientation: ListView.Horizontal
                    spacing: 8
                    leftMargin: 16
                    rightMargin: 16
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds
                    header: Row {
                        FilterChip { chipId: -1; chipLabel: S.filterAll; chipSelected: controller.filter === -1 }
                        Item { width: 8; height: 1 }
                    }
                    model: controller.chips
                    delegate: FilterChip {
                        required property var subProfileId
                        required property string label
                        required property bool selected
                        chipId: subProfileId
                        chipLabel: label
                        chipSelected: selected
                    }
                }

                Text {
                    horizontalAlignment: Text.AlignLeft
                    font.family: AppTextStyles.bodyMedium.family
                    objectName: "historyTitle"
                    x: 16
                    width: head.width - 32
                    text: controller.filter === -1 ? S.fullHistory : S.historyOf(controller.filterName)
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: AppColors.textPrimary
                    font.pixelSize: 17
                    font.weight: Font.DemiBold
                }
            }

            delegate: Rectangle {
                id: row
                required property string title
                required property string cover
                required property string icon
                required property string contentType
                required property string viewerName
                required property bool isChild
                required property string when
                required property string duration
                x: 16
                width: list.width - 32
                height: 64
                radius: 12
                color: AppColors.surface
                border.width: isChild ? 1 : 0
                border.color: Qt.rgba(1, 0.6, 0, 0.3)
                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 10
                    anchors.rightMargin: 14
                    spacing: 12
                    Item {
                        Layout.preferredWidth: 44
                        Layout.preferredHeight: 44
                        CachedImage {
                            anchors.fill: parent
                            visible: row.cover !== ""
                            address: row.cover
                            boxWidth: 44
                            boxHeight: 44
                            radius: 8
                        }
                        Rectangle {
                            anchors.fill: parent
                            visible: row.cover === ""
                            radius: 8
                            color: AppColors.surfaceVariant
                            MaterialIcon {
                                objectName: "historyIcon"
                                anchors.centerIn: parent
                                name: row.icon
                                color: AppColors.textSecondary
                            }
                        }
                    }
                    Column {
                        Layout.fillWidth: true
                        spacing: 2
                        Text {
                            horizontalAlignment: Text.AlignLeft
                            font.family: AppTextStyles.bodyMedium.family
                            width: parent.width
                            text: row.title
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            color: AppColors.textPrimary
                            font.pixelSize: 14
                            font.weight: Font.DemiBold
                        }
                        Row {
                            width: parent.width
                            spacing: 4
                            MaterialIcon {
                                visible: row.isChild
                                name: "child_care"
                                size: 14
                                color: "orange"
                            }
                            Text {
                                horizontalAlignment: Text.AlignLeft
                                font.family: AppTextStyles.bodyMedium.family
                                width: parent.width - (row.isChild ? 18 : 0)
                                text: row.viewerName + " · " + screen.typeLabel(row.contentType)
                                      + " · " + row.when
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                color: AppColors.textSecondary
                                font.pixelSize: 12
                            }
                        }
                    }
                    Text {
                        font.family: AppTextStyles.bodyMedium.family
                        objectName: "historyDuration"
                        visible: row.duration !== ""
                        text: row.duration
                        color: "#4A9EFF"
                        font.pixelSize: 13
                        font.weight: Font.DemiBold
                    }
                }
            }

            footer: Item {
                width: list.width
                // The empty view fills what the header leaves of the page.
                height: list.count === 0 ? Math.max(160, list.height - (list.headerItem ? list.headerItem.height : 0)) : 16
                Column {
                    objectName: "historyEmpty"
                    visible: list.count === 0
                    anchors.centerIn: parent
                    spacing: 12
                    MaterialIcon {
                        anchors.horizontalCenter: parent.horizontalCenter
                        name: "history"
                        size: 48
                        color: AppColors.textSecondary
                    }
                    Text {
                        font.family: AppTextStyles.bodyMedium.family
                        text: S.noHistory
                        color: AppColors.textSecondary
                        font.pixelSize: 14
                    }
                }
            }
            // qmllint enable unqualified
        }
    }
}
