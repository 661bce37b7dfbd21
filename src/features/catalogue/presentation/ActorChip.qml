import QtQuick
import QtQuick.Templates as T
import Korvalune

// A cast member of a title: round picture (or a person icon), name and character; opens the person's page.
T.AbstractButton {
    id: chip
    property var member: ({})
    signal open(var id, string name)

    implicitWidth: 84
    implicitHeight: 120
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    Accessible.name: member.name || ""
    onClicked: chip.open(member.id, member.name)

    contentItem: Column {
        spacing: 4
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 64
            height: 64
            radius: 32
            color: AppColors.surfaceVariant
            border.width: chip.hovered ? 2 : 0
            border.color: AppColors.primary
            MaterialIcon {
                anchors.centerIn: parent
                visible: !chip.member.picture
                name: "person"
                size: 32
                color: AppColors.textSecondary
            }
            CachedImage {
                anchors.fill: parent
                visible: !!chip.member.picture
                address: chip.member.picture || ""
                radius: 32
            }
        }
        Text {
            width: chip.width
            horizontalAlignment: Text.AlignHCenter
            text: chip.member.name || ""
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: AppColors.textPrimary
            font.family: AppTextStyles.bodyMedium.family
            font.pixelSize: 12
        }
        Text {
            width: chip.width
            visible: !!chip.member.character
            horizontalAlignment: Text.AlignHCenter
            text: chip.member.character || ""
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: AppColors.textSecondary
            font.family: AppTextStyles.bodyMedium.family
            font.pixelSize: 11
        }
    }
}
