pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Korvalune

// A titled card of settings rows: the title in capitals above, the rows in a column with a thin
// divider between each pair of shown rows.
ColumnLayout {
    id: section
    property string title
    default property alias rows: body.data
    // The shown rows, top to bottom (a hidden row takes no place and no divider).
    readonly property var shownRows: {
        const list = []
        for (let i = 0; i < body.children.length; ++i) {
            const child = body.children[i]
            if (child.visible && !(child instanceof Repeater)) list.push(child)
        }
        return list
    }
    readonly property int dividerCount: Math.max(0, shownRows.length - 1)

    spacing: 0

    Text {
        horizontalAlignment: Text.AlignLeft
        Layout.fillWidth: true
        Layout.leftMargin: 4
        Layout.bottomMargin: 8
        text: section.title.toUpperCase()
        color: AppColors.primary
        font.family: AppTextStyles.bodySmall.family
        font.pixelSize: 12
        font.weight: Font.DemiBold
        font.letterSpacing: 1.2
        elide: Text.ElideRight
    }
    Rectangle {
        Layout.fillWidth: true
        implicitHeight: body.implicitHeight
        radius: 12
        color: AppColors.surface
        ColumnLayout {
            id: body
            width: parent.width
            spacing: 0
        }
        Repeater {
            model: section.dividerCount
            Rectangle {
                required property int index
                objectName: "sectionDivider"
                readonly property Item above: section.shownRows[index]
                x: 56
                y: above ? above.y + above.height : 0
                width: parent.width - 56
                height: 1
                color: AppColors.surfaceVariant
            }
        }
    }
}
