pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Korvalune

// The saved provider profiles, shown only while the controller lists them. A tap opens the
// profile's menu, at most once per 800 ms.
ColumnLayout {
    id: strip
    objectName: "loginProfileList"

    property LoginController controller
    signal menuRequested(var profileId, string name, string icon)

    visible: controller !== null && controller.showsProfiles
    spacing: 12

    Text {
        Layout.fillWidth: true
        text: S.manageProfiles
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        color: AppColors.textPrimary
        font.pixelSize: AppTextStyles.titleMedium.font.pixelSize
        font.weight: Font.DemiBold
    }
    ListView {
        id: list
        objectName: "loginProfileCards"
        Layout.fillWidth: true
        Layout.preferredHeight: 108
        orientation: ListView.Horizontal
        spacing: 10
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: strip.controller ? strip.controller.profiles : null
        delegate: LoginProfileCard {
            required property var profileId
            required property string name
            required property string cardIcon
            required property string menuIcon
            required property int index
            objectName: "profileCard" + index
            y: 4
            title: name
            icon: cardIcon
            onActivated: if (strip.controller.tapProfile()) strip.menuRequested(profileId, name, menuIcon)
        }
    }
    LoginOrDivider {
        Layout.fillWidth: true
        Layout.topMargin: 4
        Layout.bottomMargin: 4
    }
}
