import QtQuick
import Korvalune

// Greets a running viewing streak of two days or more. The stored count is read each time the banner is
// made, not followed: the page that shows it makes it anew on each visit. An ended streak still shows
// until the next recorded playback starts a new one.
Item {
    id: banner
    objectName: "streakBanner"

    // Read once, at creation: nothing here notifies, so the binding never runs again.
    readonly property int streak: StreakDays.current()
    readonly property bool shown: streak >= 2

    implicitWidth: shown ? row.implicitWidth + 32 : 0
    implicitHeight: shown ? Math.max(56, row.implicitHeight + 24) : 0
    visible: shown

    Rectangle {
        anchors.fill: parent
        radius: 14
        border.width: 1
        border.color: Qt.rgba(1.0, 0.596, 0.0, 0.4) // #FF9800 at 40 %
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: Qt.rgba(0.961, 0.486, 0.0, 0.2) }   // #F57C00 at 20 %
            GradientStop { position: 1; color: Qt.rgba(0.898, 0.224, 0.208, 0.15) } // #E53935 at 15 %
        }
    }

    Row {
        id: row
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 12

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: "🔥"
            font.family: "Noto Color Emoji"
            font.pixelSize: 26
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: row.width - 26 - row.spacing - 8
            spacing: 2
            Text {
                objectName: "streakBannerTitle"
                horizontalAlignment: Text.AlignLeft
                width: parent.width
                text: banner.streak + " jours de suite !"
                color: "#FFB74D"
                font.family: AppTextStyles.fontFamily
                font.pixelSize: 16
                font.bold: true
                elide: Text.ElideRight
            }
            Text {
                objectName: "streakBannerSubtitle"
                horizontalAlignment: Text.AlignLeft
                width: parent.width
                text: "Continue ta série de visionnage"
                color: AppColors.textSecondary
                font.family: AppTextStyles.fontFamily
                font.pixelSize: 12
                elide: Text.ElideRight
            }
        }
    }
}
