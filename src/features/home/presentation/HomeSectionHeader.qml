import QtQuick
import Korvalune

// A section title with its icon and, when an action is given, a small "see all" card.
Item {
    id: header

    property string title
    property string icon
    // A function, or null for no action.
    property var action: null

    implicitHeight: 40

    MaterialIcon {
        id: glyph
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        name: header.icon
        size: 22
        color: AppColors.accent
    }
    Text {
        horizontalAlignment: Text.AlignLeft
        anchors.left: glyph.right
        anchors.leftMargin: 8
        anchors.right: seeAll.visible ? seeAll.left : parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        text: header.title
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font.family: AppTextStyles.titleMedium.family
        font.pixelSize: 18
        font.weight: Font.Bold
        color: AppColors.textPrimary
    }
    FocusableCard {
        id: seeAll
        objectName: "homeSeeAll"
        visible: header.action !== null
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: seeAllText.implicitWidth + 20
        height: 30
        radius: 8
        enlargeOnFocus: false
        onActivated: header.action.call(header)
        Text {
            id: seeAllText
            anchors.centerIn: parent
            text: S.seeAll
            font.family: AppTextStyles.bodyMedium.family
            font.pixelSize: 13
            font.weight: Font.DemiBold
            color: AppColors.accent
        }
    }
}
