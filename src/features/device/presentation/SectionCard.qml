import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvalune

// A titled card of the device screen. It takes the keyboard focus to be read row by row; on gaining it,
// a card whose end lies below the visible area is scrolled up to it over 200 ms.
FocusScope {
    id: card
    property string title
    property string icon
    property color accent: "#4A9EFF"
    property Flickable flickable: null
    default property alias content: rows.data
    readonly property bool drawsOwnFocus: true
    activeFocusOnTab: true
    implicitHeight: frame.implicitHeight

    onActiveFocusChanged: {
        if (!activeFocus || !flickable) return
        const end = card.mapToItem(flickable.contentItem, 0, card.height).y
        const visibleEnd = flickable.contentY + flickable.height
        if (end > visibleEnd) {
            scroll.to = Math.min(end - flickable.height, flickable.contentHeight - flickable.height)
            scroll.restart()
        }
    }
    NumberAnimation { id: scroll; target: card.flickable; property: "contentY"; duration: 200; easing.type: Easing.OutCubic }

    Rectangle {
        id: frame
        width: parent.width
        implicitHeight: column.implicitHeight + 32
        radius: 16
        color: AppColors.surface
        border.width: card.activeFocus ? 2 : 1
        border.color: card.activeFocus ? Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.7)
                                       : Qt.rgba(AppColors.surfaceVariant.r, AppColors.surfaceVariant.g, AppColors.surfaceVariant.b, 0.5)
        ColumnLayout {
            id: column
            x: 16
            y: 16
            width: parent.width - 32
            spacing: 12
            RowLayout {
                spacing: 10
                Rectangle {
                    implicitWidth: 32
                    implicitHeight: 32
                    radius: 8
                    color: Qt.rgba(card.accent.r, card.accent.g, card.accent.b, 0.12)
                    MaterialIcon { anchors.centerIn: parent; name: card.icon; size: 20; color: card.accent }
                }
                Text {
                    Layout.fillWidth: true
                    // Set, so right-to-left languages lay the (French) title beside its icon, as the row mirrors.
                    horizontalAlignment: Text.AlignLeft
                    text: card.title
                    color: AppColors.textPrimary
                    font.family: AppTextStyles.titleMedium.family
                    font.pixelSize: 16
                    font.weight: Font.DemiBold
                    elide: Text.ElideRight
                }
            }
            ColumnLayout {
                id: rows
                Layout.fillWidth: true
                spacing: 10
            }
        }
    }
}
