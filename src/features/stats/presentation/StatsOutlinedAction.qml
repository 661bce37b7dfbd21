import QtQuick
import QtQuick.Templates as T
import Korvalune

// A button edged in its tone: a Font Awesome glyph and a label.
T.AbstractButton {
    id: action
    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset, implicitContentHeight + topPadding + bottomPadding)
    property string glyph
    property bool glyphSolid: true
    property color tone: AppColors.primary
    focusPolicy: Qt.StrongFocus
    padding: 10
    horizontalPadding: 14
    background: Rectangle {
        radius: 10
        color: action.down ? AppColors.withAlpha(action.tone, 0.18) : "transparent"
        border.width: 1.5
        border.color: AppColors.withAlpha(action.tone, 0.8)
    }
    contentItem: Item {
        implicitWidth: actionGlyph.implicitWidth + 8 + actionLabel.implicitWidth
        implicitHeight: Math.max(actionGlyph.implicitHeight, actionLabel.implicitHeight)
        Row {
            anchors.centerIn: parent
            spacing: 8
            Text {
                id: actionGlyph
                anchors.verticalCenter: parent.verticalCenter
                text: action.glyph
                font.family: StatsStyle.iconFamily
                font.weight: action.glyphSolid ? Font.Black : Font.Normal
                font.pixelSize: 15
                color: action.tone
            }
            Text {
                id: actionLabel
                horizontalAlignment: Text.AlignLeft
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, action.availableWidth - actionGlyph.implicitWidth - 8)
                text: action.text
                elide: Text.ElideRight
                font.weight: Font.DemiBold
                color: action.tone
            }
        }
    }
}
