import QtQuick
import QtQuick.Controls
import Korvalune

// The bar pinned over a detail page: a back arrow, and behind it a panel that shows once the header has
// scrolled away.
Rectangle {
    id: bar
    property real collapse: 0 // 0 expanded, 1 collapsed
    property string title
    height: 56
    color: AppColors.withAlpha(AppColors.surface, collapse)

    ToolButton {
        id: back
        objectName: "detailBack"
        anchors.left: parent.left
        anchors.leftMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        contentItem: MaterialIcon { name: LayoutMirroring.enabled ? "arrow_forward" : "arrow_back"; color: AppColors.textPrimary }
        background: Rectangle { radius: 20; color: AppColors.withAlpha(AppColors.background, 0.5) }
        onClicked: AppRouter.pop()
    }
    Text {
        horizontalAlignment: Text.AlignLeft
        anchors.left: back.right
        anchors.leftMargin: 12
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        opacity: bar.collapse
        text: bar.title
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: AppColors.textPrimary
        font.family: AppTextStyles.titleMedium.family
        font.pixelSize: 18
        font.weight: Font.DemiBold
    }
}
