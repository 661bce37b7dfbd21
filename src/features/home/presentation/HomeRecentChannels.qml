pragma ComponentBehavior: Bound

import QtQuick
import Korvalune

// The channels watched last, as logo boxes; one opens the player live.
ListView {
    id: strip

    property var channels

    readonly property real logoSize: Responsive.isDesktop ? 50 : 60
    implicitHeight: Responsive.isDesktop ? 80 : 90
    orientation: ListView.Horizontal
    spacing: 12
    clip: true
    keyNavigationEnabled: false
    boundsBehavior: Flickable.StopAtBounds
    model: channels

    delegate: FocusableCard {
        id: card
        required property int index
        required property string name
        required property string logoUrl
        objectName: "homeChannelCard"
        width: strip.logoSize + 24
        height: strip.height
        radius: 10
        onActivated: {
            const args = strip.channels.playerArgs(index)
            if (args !== undefined) AppRouter.push("/player", args)
        }

        Rectangle {
            id: box
            anchors.horizontalCenter: parent.horizontalCenter
            y: 2
            width: strip.logoSize
            height: strip.logoSize
            radius: 10
            color: AppColors.surfaceVariant
            MaterialIcon {
                anchors.centerIn: parent
                visible: card.logoUrl === ""
                name: "tv"
                size: strip.logoSize * 0.5
                color: AppColors.textSecondary
            }
            CachedImage {
                anchors.fill: parent
                anchors.margins: 4
                visible: card.logoUrl !== ""
                address: card.logoUrl
                boxWidth: Infinity
                boxHeight: Infinity
                fillMode: Image.PreserveAspectFit
            }
        }
        Text {
            anchors.top: box.bottom
            anchors.topMargin: 4
            width: card.width
            horizontalAlignment: Text.AlignHCenter
            text: card.name
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.family: AppTextStyles.bodySmall.family
            font.pixelSize: 11
            color: AppColors.textPrimary
        }
    }
}
