import QtQuick
import QtQuick.Controls
import Korvalune

// The welcome block shown while nothing was watched: a word of welcome and a way to live TV.
Item {
    id: empty
    objectName: "homeEmpty"

    property bool isDemo: false

    implicitHeight: column.implicitHeight + 32

    Column {
        id: column
        anchors.horizontalCenter: parent.horizontalCenter
        y: 16
        width: Math.min(parent.width, 520)
        spacing: 10
        MaterialIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "play_circle_outline"
            size: 56
            color: AppColors.accent
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: empty.isDemo ? S.welcomeDemo : S.welcomeHome
            font.family: AppTextStyles.titleMedium.family
            font.pixelSize: 20
            font.weight: Font.Bold
            color: AppColors.textPrimary
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: empty.isDemo ? S.demoCta : S.homeCta
            font.family: AppTextStyles.bodyMedium.family
            font.pixelSize: 14
            color: AppColors.textSecondary
        }
        Button {
            objectName: "homeWatchLive"
            anchors.horizontalCenter: parent.horizontalCenter
            highlighted: true
            font.family: AppTextStyles.bodyMedium.family
            onClicked: AppRouter.go("/live")
            contentItem: Row {
                spacing: 8
                MaterialIcon { anchors.verticalCenter: parent.verticalCenter; name: "live_tv"; size: 20; color: "#FFFFFF" }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: S.watchLive
                    font.family: AppTextStyles.bodyMedium.family
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                    color: "#FFFFFF"
                }
            }
        }
    }
}
