pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import Korvalune

// The programme guide: six hours of programmes for the first 100 channels of a category, the present
// time in red, and reminders set or removed by pressing a programme that has not started. The time
// header and every programme row scroll sideways together. Channel names and titles are plain text.
Rectangle {
    id: screen
    objectName: "epgGuideScreen"
    color: AppColors.background

    property alias page: page
    readonly property int timelineWidth: 1440
    readonly property int channelColumn: 140
    readonly property int rowHeight: 60
    readonly property color nowColor: "#FF5C5C"
    readonly property color reminderColor: "#8B5CF6"
    readonly property color playingColor: "#4A9EFF"
    readonly property color lineColor: Qt.rgba(AppColors.textSecondary.r, AppColors.textSecondary.g,
                                               AppColors.textSecondary.b, 0.25)
    // Shared by the time header and the programme rows.
    property real scrollX: 0
    readonly property real programmeViewWidth: Math.max(0, width - channelColumn - 1)
    readonly property real maxScrollX: Math.max(0, timelineWidth - programmeViewWidth)

    function scrollTo(x) { scrollX = Math.max(0, Math.min(maxScrollX, x)) }
    function goToNow() {
        nowAnimation.stop()
        nowAnimation.to = page.goToNowOffset(Math.floor(maxScrollX))
        nowAnimation.start()
    }
    // A programme reached from the keyboard comes into view sideways too.
    function reveal(left, width) {
        if (left < scrollX) scrollTo(left)
        else if (left + width > scrollX + programmeViewWidth) scrollTo(left + width - programmeViewWidth)
    }
    onMaxScrollXChanged: if (scrollX > maxScrollX) scrollX = maxScrollX

    NumberAnimation {
        id: nowAnimation
        target: screen
        property: "scrollX"
        duration: 300
        easing.type: Easing.OutCubic
    }

    EpgGuidePage {
        id: page
        onNotice: (text, added) => notice.show(text, added ? String(screen.reminderColor) : "notice", 2000)
        onReminderDeleted: remindersDialog.open()
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.preferredHeight: 56
            Layout.leftMargin: 16
            Layout.rightMargin: 8
            spacing: 4
            PageBackButton { objectName: "epgBack" }
            Text {
                horizontalAlignment: Text.AlignLeft
                Layout.fillWidth: true
                text: S.epgProgramGuide
                font.family: AppTextStyles.titleLarge.family
                font.pixelSize: 20
                font.weight: Font.DemiBold
                color: AppColors.textPrimary
                elide: Text.ElideRight
            }
            ToolButton {
                objectName: "epgRemindersButton"
                contentItem: MaterialIcon { name: "notifications_none"; color: AppColors.textPrimary }
                ToolTip.visible: hovered || visualFocus
                ToolTip.text: S.myReminders
                Accessible.name: S.myReminders
                onClicked: remindersDialog.open()
            }
            ToolButton {
                objectName: "epgGoToNow"
                contentItem: MaterialIcon { name: "schedule"; color: AppColors.textPrimary }
                ToolTip.visible: hovered || visualFocus
                ToolTip.text: S.goToNow
                Accessible.name: S.goToNow
                onClicked: screen.goToNow()
            }
        }

        ShimmerListLoader {
            objectName: "epgLoading"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.margins: 16
            visible: page.loading
            itemCount: 8
            itemHeight: 56
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: !page.loading && !page.hasChannels
            Text {
                objectName: "epgNoChannels"
                anchors.centerIn: parent
                width: parent.width - 32
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: S.noChannelsAvailable
                color: AppColors.textSecondary
                font: AppTextStyles.bodyLarge.font
            }
        }

        ListView {
            id: chips
            objectName: "epgChips"
            Layout.fillWidth: true
            Layout.preferredHeight: 44
            visible: !page.loading && page.hasChannels && page.categories.count > 1
            orientation: ListView.Horizontal
            spacing: 8
            leftMargin: 12
            rightMargin: 12
            clip: true
            keyNavigationEnabled: false
            boundsBehavior: Flickable.StopAtBounds
            model: page.categories
            delegate: T.AbstractButton {
                id: chip
                objectName: "epgChip_" + (categoryId === null ? "all" : categoryId)
                required property var categoryId
                required property string label
                required property bool selected
                required property int index
                anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                implicitHeight: 32
                implicitWidth: Math.min(label.implicitWidth + 28, 240)
                focusPolicy: Qt.StrongFocus
                onClicked: page.selectCategory(categoryId === null ? "" : categoryId)
                onActiveFocusChanged: if (activeFocus) chips.positionViewAtIndex(index, ListView.Contain)
                background: Rectangle {
                    radius: 16
                    color: chip.selected ? Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.3)
                                         : chip.down ? Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.15)
                                                     : AppColors.surface
                    border.width: chip.selected ? 0 : 1
                    border.color: screen.lineColor
                }
                contentItem: Text {
                    id: label
                    text: chip.categoryId === null ? S.allCategories : chip.label
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    font.family: AppTextStyles.bodySmall.family
                    font.pixelSize: 12
                    font.weight: chip.selected ? Font.DemiBold : Font.Normal
                    color: chip.selected ? AppColors.primary : AppColors.textSecondary
                }
            }
            WheelHandler {
                onWheel: (event) => {
                    const step = event.angleDelta.y !== 0 ? event.angleDelta.y : event.angleDelta.x
                    chips.contentX = Math.max(chips.originX - chips.leftMargin,
                                              Math.min(chips.contentX - step,
                                                       chips.originX + chips.contentWidth + chips.rightMargin - chips.width))
                }
            }
        }

        Text {
            objectName: "epgGuideEmpty"
            Layout.fillWidth: true
            Layout.margins: 12
            visible: page.guideEmpty
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: S.noGuideForChannels
            color: AppColors.textSecondary
            font: AppTextStyles.bodyMedium.font
        }

        // The time header.
        Row {
            Layout.fillWidth: true
            Layout.preferredHeight: 32
            visible: !page.loading && page.hasChannels
            Item {
                width: screen.channelColumn
                height: 32
                Text {
                    horizontalAlignment: Text.AlignLeft
                    anchors.fill: parent
                    anchors.leftMargin: 12
                    verticalAlignment: Text.AlignVCenter
                    text: S.channel
                    color: AppColors.textSecondary
                    font.family: AppTextStyles.bodySmall.family
                    font.pixelSize: 11
                    elide: Text.ElideRight
                }
            }
            Rectangle { width: 1; height: 32; color: screen.lineColor }
            Item {
                width: screen.programmeViewWidth
                height: 32
                clip: true
                Item {
                    objectName: "epgTimeHeader"
                    x: -screen.scrollX
                    width: screen.timelineWidth
                    height: 32
                    Repeater {
                        model: page.hourLabels
                        Item {
                            id: hourCell
                            required property int index
                            required property string modelData
                            x: index * 240
                            width: 240
                            height: 32
                            Rectangle { width: 0.5; height: parent.height; color: screen.lineColor }
                            Text {
                                objectName: "epgHour_" + hourCell.index
                                x: 4
                                anchors.verticalCenter: parent.verticalCenter
                                text: hourCell.modelData
                                color: AppColors.textSecondary
                                font.family: AppTextStyles.bodySmall.family
                                font.pixelSize: 11
                            }
                        }
                    }
                    Rectangle {
                        objectName: "epgHeaderNowLine"
                        x: page.nowX
                        width: 2
                        height: parent.height
                        color: screen.nowColor
                    }
                }
            }
        }
        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            visible: !page.loading && page.hasChannels
            color: screen.lineColor
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: !page.loading && page.hasChannels

            Text {
                objectName: "epgNoChannelsInCategory"
                anchors.centerIn: parent
                width: parent.width - 32
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                visible: page.rows.count === 0
                text: S.noChannelsAvailable
                color: AppColors.textSecondary
                font: AppTextStyles.bodyLarge.font
            }

            ListView {
                id: grid
                objectName: "epgGrid"
                anchors.fill: parent
                anchors.bottomMargin: hbar.visible ? hbar.height : 0
                visible: page.rows.count > 0
                clip: true
                keyNavigationEnabled: false
                boundsBehavior: Flickable.StopAtBounds
                reuseItems: true
                model: page.rows
                ScrollBar.vertical: ScrollBar {}
                delegate: Row {
                    id: channelRow
                    required property int index
                    required property string channelId
                    required property string channelName
                    required property var blocks
                    objectName: "epgRow_" + channelId
                    width: grid.width
                    height: screen.rowHeight

                    Item {
                        width: screen.channelColumn
                        height: screen.rowHeight
                        Text {
                            objectName: "epgChannelName"
                            horizontalAlignment: Text.AlignLeft
                            anchors.fill: parent
                            anchors.leftMargin: 12
                            anchors.rightMargin: 8
                            verticalAlignment: Text.AlignVCenter
                            text: channelRow.channelName
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                            color: AppColors.textPrimary
                            font.family: AppTextStyles.bodyMedium.family
                            font.pixelSize: 13
                        }
                    }
                    Rectangle { width: 1; height: screen.rowHeight; color: screen.lineColor }
                    Item {
                        width: screen.programmeViewWidth
                        height: screen.rowHeight
                        clip: true
                        Item {
                            x: -screen.scrollX
                            width: screen.timelineWidth
                            height: screen.rowHeight
                            Repeater {
                                model: channelRow.blocks
                                EpgGuideBlock {
                                    required property var modelData
                                    programme: modelData
                                    rowIndex: channelRow.index
                                    page: screen.page
                                    onRevealed: (left, width) => screen.reveal(left, width)
                                }
                            }
                            Rectangle {
                                anchors.bottom: parent.bottom
                                width: parent.width
                                height: 0.5
                                color: screen.lineColor
                            }
                            Rectangle {
                                objectName: "epgRowNowLine"
                                x: page.nowX
                                width: 1.5
                                height: parent.height
                                color: screen.nowColor
                                opacity: 0.6
                            }
                        }
                    }
                }
            }

            // Sideways: the bar, a horizontal wheel or swipe, or the wheel with Shift.
            WheelHandler {
                orientation: Qt.Horizontal
                onWheel: (event) => screen.scrollTo(screen.scrollX - event.angleDelta.x)
            }
            WheelHandler {
                acceptedModifiers: Qt.ShiftModifier
                onWheel: (event) => screen.scrollTo(screen.scrollX - (event.angleDelta.y || event.angleDelta.x))
            }

            ScrollBar {
                id: hbar
                objectName: "epgHorizontalBar"
                anchors.left: parent.left
                anchors.leftMargin: screen.channelColumn + 1
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                orientation: Qt.Horizontal
                policy: ScrollBar.AlwaysOn
                visible: screen.maxScrollX > 0 && page.rows.count > 0
                size: screen.programmeViewWidth / screen.timelineWidth
                position: screen.scrollX / screen.timelineWidth
                onPositionChanged: if (active) screen.scrollTo(position * screen.timelineWidth)
            }
        }
    }

    // The 2 s notice of a reminder added (in the reminder colour) or removed: the shared snack bar.
    SnackBar {
        id: notice
        objectName: "epgNotice"
    }

    EpgRemindersDialog {
        id: remindersDialog
        page: screen.page
    }
}
