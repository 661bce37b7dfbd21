import QtQuick
import QtQuick.Templates as T
import Korvalune

// The strip over every main screen in demo mode; clicked, it opens the settings.
Rectangle {
    id: demoBanner
    implicitHeight: bannerRow.implicitHeight + 12
    gradient: Gradient {
        orientation: Gradient.Horizontal
        GradientStop { position: 0; color: "#FF8C00" }
        GradientStop { position: 1; color: "#FF5C00" }
    }
    Row {
        id: bannerRow
        anchors.centerIn: parent
        spacing: 6
        MaterialIcon { name: "science"; size: 14; color: "white"; anchors.verticalCenter: parent.verticalCenter }
        Text {
            horizontalAlignment: Text.AlignLeft
            // Within the strip: a long translation is cut rather than spilling past the edges.
            width: Math.min(implicitWidth, demoBanner.width - 16 - 14 - bannerRow.spacing)
            elide: Text.ElideRight
            text: S.demoBanner
            color: "white"
            font.family: AppTextStyles.bodySmall.family
            font.pixelSize: AppTextStyles.bodySmall.size
            font.weight: Font.DemiBold
            font.letterSpacing: 0.5
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    T.AbstractButton {
        anchors.fill: parent
        focusPolicy: Qt.StrongFocus
        onClicked: AppRouter.go("/settings")
    }
}
