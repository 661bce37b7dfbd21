pragma ComponentBehavior: Bound

import QtQuick
import Korvalune

// The "Casting" heading and a row of cast chips, for both detail pages.
Column {
    id: strip
    property CastListModel members
    signal open(var id, string name)
    visible: !!members && members.count > 0
    spacing: 8

    Text {
        text: S.casting
        color: AppColors.textPrimary
        font.family: AppTextStyles.titleMedium.family
        font.pixelSize: 16
        font.weight: Font.DemiBold
    }
    ListView {
        objectName: "castStrip"
        width: strip.width
        height: 120
        orientation: ListView.Horizontal
        spacing: 12
        clip: true
        model: strip.members
        delegate: ActorChip {
            onOpen: (id, name) => strip.open(id, name)
        }
    }
}
