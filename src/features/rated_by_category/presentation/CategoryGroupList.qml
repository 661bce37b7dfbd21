pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Korvalune

// The category sections of the rated titles, one under the other; a line of text when the filter leaves none.
Item {
    id: root
    // A CategoryGroupListModel: its own count decides at once, the view's follows at its next layout.
    property var model: null
    readonly property bool hasGroups: !!model && model.count > 0

    ListView {
        id: list
        objectName: "categoryGroupList"
        anchors.fill: parent
        visible: root.hasGroups
        model: root.model
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        keyNavigationEnabled: false
        bottomMargin: 16
        ScrollBar.vertical: ScrollBar {}
        delegate: CategorySection {
            required property int index
            objectName: "categorySection_" + index
            width: list.width
        }
    }

    Text {
        objectName: "noContentWithFilter"
        visible: !root.hasGroups
        anchors.centerIn: parent
        width: Math.min(implicitWidth, root.width - 32)
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: S.noContentWithFilter
        textFormat: Text.PlainText
        font: AppTextStyles.bodyMedium.font
        color: AppColors.textSecondary
    }
}
