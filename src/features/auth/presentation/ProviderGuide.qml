pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvalune

// The first-run guide: which of the tabs matches what the provider gave. A card answers with its
// tab (-1 for "I don't know"); skipping answers nothing.
ColumnLayout {
    id: guide
    objectName: "providerGuide"

    signal selected(int tab)
    signal dismissed()

    spacing: 8

    Item {
        Layout.fillWidth: true
        implicitHeight: Math.max(title.implicitHeight, skip.implicitHeight)
        Text {
            id: title
            horizontalAlignment: Text.AlignLeft
            anchors.left: parent.left
            anchors.right: skip.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: S.guideTitle
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: AppColors.textPrimary
            font.pixelSize: AppTextStyles.titleMedium.font.pixelSize
            font.weight: Font.DemiBold
        }
        Button {
            id: skip
            objectName: "guideSkip"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: S.guideSkip
            flat: true
            font.capitalization: Font.MixedCase
            onClicked: guide.dismissed()
        }
    }
    Repeater {
        model: [
            { name: "guideM3u", icon: "list", tint: "#4A9EFF", title: S.guideM3uTitle, description: S.guideM3uDesc, tab: 2 },
            { name: "guideXtream", icon: "vpn_key", tint: "#22C55E", title: S.guideXtreamTitle, description: S.guideXtreamDesc, tab: 0 },
            { name: "guidePortal", icon: "tv", tint: "#8B5CF6", title: S.guideStalkerTitle, description: S.guideStalkerDesc, tab: 1 },
            { name: "guideUnknown", icon: "help_outline", tint: AppColors.textSecondary, title: S.guideUnknownTitle, description: S.guideUnknownDesc, tab: -1 }
        ]
        delegate: ProviderGuideCard {
            required property var modelData
            objectName: modelData.name
            Layout.fillWidth: true
            icon: modelData.icon
            tint: modelData.tint
            title: modelData.title
            description: modelData.description
            onActivated: guide.selected(modelData.tab)
        }
    }
}
