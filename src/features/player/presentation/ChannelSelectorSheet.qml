import QtQuick
import QtQuick.Controls
import Korvalune

// The change-channel sheet of one multi-screen cell: a typed address (and optional name) replaces the
// cell's stream. `submit(name, address)` gives { close, error }: close on success, stay open on an
// empty address, show the error on a refused one.
PlayerBottomSheet {
    id: sheet
    objectName: "channelSelectorSheet"

    property string currentTitle
    property var submit: null

    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 40
        height: 4
        radius: 2
        color: AppColors.withAlpha(AppColors.textPrimary, 0.3)
    }
    Text {
        horizontalAlignment: Text.AlignLeft
        width: parent.width
        text: S.changeChannel
        color: AppColors.textPrimary
        font.family: AppTextStyles.titleLarge.family
        font.pixelSize: 18
        font.weight: Font.DemiBold
    }
    Text {
        objectName: "currentChannelLine"
        horizontalAlignment: Text.AlignLeft
        width: parent.width
        text: S.channel + " : " + sheet.currentTitle
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: AppColors.textSecondary
        font.family: AppTextStyles.bodyMedium.family
        font.pixelSize: 14
    }
    Text {
        horizontalAlignment: Text.AlignLeft
        width: parent.width
        text: S.enterStreamUrl
        wrapMode: Text.Wrap
        color: AppColors.textSecondary
        font.family: AppTextStyles.bodyMedium.family
        font.pixelSize: 13
    }
    UrlInputField {
        id: input
        width: parent.width
        onApply: (name, address) => {
            if (!sheet.submit) return
            const result = sheet.submit(name, address)
            input.errorText = result.error
            if (result.close) sheet.close()
        }
    }
}
