pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvalune

// The open-source components the program is built from, each with its licence.
Dialog {
    id: dialog
    objectName: "licencesDialog"
    parent: Overlay.overlay
    modal: true
    anchors.centerIn: parent
    width: Math.min(560, (parent ? parent.width : 560) - 32)
    height: Math.min(640, (parent ? parent.height : 640) - 48)
    title: S.openSourceLicenses
    background: Rectangle { color: AppColors.surface; radius: 16 }
    onOpened: closeButton.forceActiveFocus()
    header: Text {
        text: dialog.title
        padding: 20
        bottomPadding: 8
        color: AppColors.textPrimary
        font.family: AppTextStyles.titleMedium.family
        font.pixelSize: 17
        font.weight: Font.DemiBold
        elide: Text.ElideRight
    }
    contentItem: ListView {
        id: list
        clip: true
        model: AboutInfo.licences
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}
        delegate: ColumnLayout {
            id: licence
            required property var modelData
            width: ListView.view.width
            spacing: 2
            Text {
                horizontalAlignment: Text.AlignLeft
                Layout.fillWidth: true
                Layout.topMargin: 8
                text: licence.modelData.name
                color: AppColors.textPrimary
                font.family: AppTextStyles.bodyMedium.family
                font.pixelSize: 14
                wrapMode: Text.Wrap
            }
            Text {
                horizontalAlignment: Text.AlignLeft
                Layout.fillWidth: true
                Layout.bottomMargin: 8
                text: licence.modelData.licence
                color: AppColors.textSecondary
                font.family: AppTextStyles.bodySmall.family
                font.pixelSize: 12
                wrapMode: Text.Wrap
            }
        }
    }
    footer: DialogButtonBox {
        background: null
        Button {
            id: closeButton
            objectName: "licencesClose"
            text: S.close
            flat: true
            onClicked: dialog.close()
        }
    }
}
