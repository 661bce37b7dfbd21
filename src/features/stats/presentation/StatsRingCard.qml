pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Korvalune

// A card with a ring of the slices' shares and their legend (with each slice's duration if asked).
Rectangle {
    id: ringCard
    property var slices: []
    property bool showDuration: false
    Layout.fillWidth: true
    implicitHeight: Math.max(144, legend.implicitHeight + 24)
    radius: 12
    color: AppColors.surface
    Canvas {
        id: ring
        x: 12; y: 12
        width: 120; height: 120
        property var values: ringCard.slices
        onValuesChanged: requestPaint()
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            let total = 0
            for (const s of values) total += s.minutes
            if (total <= 0) return
            let angle = -Math.PI / 2
            for (const s of values) {
                const sweep = s.minutes / total * 2 * Math.PI
                ctx.beginPath()
                ctx.moveTo(60, 60)
                ctx.arc(60, 60, 60, angle, angle + sweep, false)
                ctx.closePath()
                ctx.fillStyle = s.color
                ctx.fill()
                angle += sweep
            }
            ctx.beginPath()
            ctx.arc(60, 60, 30, 0, 2 * Math.PI, false)
            ctx.fillStyle = ringCard.color
            ctx.fill()
        }
    }
    ColumnLayout {
        id: legend
        anchors { left: ring.right; right: parent.right; top: parent.top; margins: 12 }
        Repeater {
            model: ringCard.slices
            RowLayout {
                required property var modelData
                Layout.fillWidth: true
                Rectangle { width: 10; height: 10; radius: 5; color: parent.modelData.color }
                Text { Layout.fillWidth: true; text: parent.modelData.label; textFormat: Text.PlainText; elide: Text.ElideRight; color: AppColors.textPrimary }
                Text { text: parent.modelData.percent + "%"; font.bold: true; color: parent.modelData.color }
                Text { visible: ringCard.showDuration; text: parent.modelData.duration; color: AppColors.textSecondary }
            }
        }
    }
}
