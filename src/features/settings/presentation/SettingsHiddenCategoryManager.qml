import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvalune

// How many categories are hidden, and the way into the dialog that chooses them.
RowLayout {
    id: root
    objectName: "settingsHiddenCategories"
    spacing: 12

    property HiddenCategoryManager manager: HiddenCategoryManager {}
    property var dialog: null

    function openDialog() {
        if (!dialog) dialog = dialogComponent.createObject(root)
        dialog.openWith(manager.hiddenIds)
    }

    Component {
        id: dialogComponent
        CategoryPickerDialog { onSaved: (ids) => root.manager.save(ids) }
    }

    MaterialIcon { name: "filter_list"; size: 22; color: AppColors.textSecondary }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 2
        Text {
            horizontalAlignment: Text.AlignLeft
            Layout.fillWidth: true
            text: S.filterCategories
            color: AppColors.textPrimary
            font.family: AppTextStyles.bodyLarge.family
            font.pixelSize: 15
            elide: Text.ElideRight
        }
        Text {
            objectName: "hiddenCategoriesSubtitle"
            horizontalAlignment: Text.AlignLeft
            Layout.fillWidth: true
            // Worked out in the language of the moment: read again when the language changes.
            text: S.localeName ? root.manager.subtitle : ""
            color: AppColors.textSecondary
            font.family: AppTextStyles.bodySmall.family
            font.pixelSize: 12
            wrapMode: Text.Wrap
        }
    }
    Button {
        objectName: "manageCategories"
        flat: true
        onClicked: root.openDialog()
        contentItem: Text {
            text: S.manage
            color: "#4A9EFF"
            font.family: AppTextStyles.bodyMedium.family
            font.pixelSize: 14
            font.weight: Font.DemiBold
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
    }
}
