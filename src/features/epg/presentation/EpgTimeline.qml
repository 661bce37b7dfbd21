import QtQuick
import Korvalune

// The now-and-next strip over the bottom of a live channel: the programme on now with its progress, then
// the next one. Empty (no height) until a programme is known. The player keeps it alive while its controls
// fade it in and out (opacity or visibility), so showing the controls again sends no new request.
// It always lies on the video, whatever the theme: its texts are light on a dark gradient.
Item {
    id: strip
    objectName: "epgTimeline"

    property alias channelId: timeline.channelId
    readonly property alias model: timeline

    visible: timeline.hasProgramme
    implicitHeight: timeline.hasProgramme ? column.implicitHeight + 40 : 0

    EpgTimelineModel { id: timeline }

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0.0; color: "transparent" }
            GradientStop { position: 1.0; color: Qt.rgba(0, 0, 0, 0.85) }
        }
    }

    Column {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        spacing: 6

        Text {
            objectName: "epgNowTitle"
            horizontalAlignment: Text.AlignLeft
            width: parent.width
            text: timeline.currentTitle
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: "white"
            font: AppTextStyles.font("white", 600, 16).font
        }
        Text {
            objectName: "epgNowUntil"
            horizontalAlignment: Text.AlignLeft
            width: parent.width
            text: timeline.currentEndText
            textFormat: Text.PlainText
            color: Qt.rgba(1, 1, 1, 0.7)
            font: AppTextStyles.font(Qt.rgba(1, 1, 1, 0.7), 400, 12).font
        }
        Rectangle {
            objectName: "epgProgress"
            property real value: timeline.progress
            width: parent.width
            height: 3
            radius: 1.5
            color: Qt.rgba(1, 1, 1, 0.24)
            Rectangle {
                width: parent.width * Math.max(0, Math.min(1, parent.value))
                height: parent.height
                radius: parent.radius
                color: AppColors.primary
            }
        }
        Row {
            objectName: "epgNextRow"
            visible: timeline.hasNext
            width: parent.width
            Text {
                id: nextLabel
                text: "Ensuite · "
                color: AppColors.primary
                font: AppTextStyles.font(AppColors.primary, 500, 12).font
            }
            Text {
                id: nextStart
                text: timeline.nextStartText
                textFormat: Text.PlainText
                color: Qt.rgba(1, 1, 1, 0.7)
                font: AppTextStyles.font(Qt.rgba(1, 1, 1, 0.7), 400, 12).font
            }
            Text {
                objectName: "epgNextTitle"
                horizontalAlignment: Text.AlignLeft
                width: Math.max(0, parent.width - nextLabel.width - nextStart.width)
                text: timeline.nextTitle
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: "white"
                font: AppTextStyles.font("white", 400, 12).font
            }
        }
    }
}
