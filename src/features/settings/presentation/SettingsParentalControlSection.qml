pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Korvalune

// Parental control in the settings: the switch (PIN set-up to turn on, the PIN to turn off), lock now
// while the session is unlocked, and the categories to lock. Category names are plain text.
ColumnLayout {
    id: root
    objectName: "settingsParentalControl"
    spacing: 4

    readonly property color purple: "#8B5CF6"
    property ParentalControlSettings section: ParentalControlSettings {}

    Binding { target: root.section; property: "dialogContext"; value: root }
    Connections {
        target: root.section
        function onNotice(text, tone) {
            snack.show(text, tone === "success" || tone === "error" ? tone : String(root.purple))
        }
    }

    // Over the whole window: this section sits in a layout, which would place the bar like a row.
    SnackBar { id: snack; parent: root.Window.contentItem ? root.Window.contentItem : null }

    // Lined up with the other settings rows: the same insets, icon column and height.
    RowLayout {
        Layout.fillWidth: true
        Layout.minimumHeight: 60
        Layout.leftMargin: 16
        Layout.rightMargin: 8
        spacing: 18
        MaterialIcon {
            name: "lock"
            size: 22
            color: root.section.enabled ? root.purple : AppColors.textSecondary
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                horizontalAlignment: Text.AlignLeft
                Layout.fillWidth: true
                text: S.parentalControl
                color: AppColors.textPrimary
                font.family: AppTextStyles.bodyLarge.family
                font.pixelSize: 15
                elide: Text.ElideRight
            }
            Text {
                objectName: "parentalSubtitle"
                horizontalAlignment: Text.AlignLeft
                Layout.fillWidth: true
                // Worked out in the language of the moment: read again when the language changes.
                text: S.localeName ? root.section.subtitle : ""
                color: AppColors.textSecondary
                font.family: AppTextStyles.bodySmall.family
                font.pixelSize: 12
                elide: Text.ElideRight
            }
        }
        Switch {
            id: toggle
            objectName: "parentalSwitch"
            checked: root.section.enabled
            Material.accent: root.purple
            // The switch shows the flag; only a completed flow changes it. It stays enabled while a flow
            // runs (the section ignores a second request), so the focus can come back to it when the PIN
            // dialog closes instead of falling to the page's first row.
            onToggled: {
                const wanted = checked
                checked = Qt.binding(() => root.section.enabled)
                root.section.requestEnabled(wanted)
            }
        }
    }

    ColumnLayout {
        Layout.fillWidth: true
        visible: root.section.enabled
        spacing: 4

        Button {
            objectName: "parentalLockNow"
            visible: root.section.sessionUnlocked
            flat: true
            onClicked: root.section.lockNow()
            contentItem: Row {
                spacing: 6
                MaterialIcon { name: "lock"; size: 18; color: root.purple }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: S.lockNow
                    color: root.purple
                    font.family: AppTextStyles.bodyMedium.family
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                }
            }
        }
        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: AppColors.withAlpha(AppColors.textSecondary, 0.2) }
        Text {
            horizontalAlignment: Text.AlignLeft
            Layout.fillWidth: true
            Layout.topMargin: 4
            text: S.categoriesToLock
            color: AppColors.textSecondary
            font.family: AppTextStyles.bodySmall.family
            font.pixelSize: 12
        }
        LoadingIndicator {
            objectName: "parentalLoading"
            Layout.alignment: Qt.AlignHCenter
            size: 24
            visible: root.section.loading
        }
        RowLayout {
            objectName: "parentalError"
            Layout.fillWidth: true
            visible: root.section.failed && !root.section.loading
            spacing: 8
            MaterialIcon { name: "error_outline"; size: 18; color: "#FF5C5C" }
            Text {
                horizontalAlignment: Text.AlignLeft
                Layout.fillWidth: true
                text: S.loadingError
                color: "#FF5C5C"
                font.family: AppTextStyles.bodyMedium.family
                font.pixelSize: 13
                elide: Text.ElideRight
            }
            Button { objectName: "parentalRetry"; flat: true; text: S.retry; onClicked: root.section.retry() }
        }
        // Its own scroll, so a long catalogue costs only the rows on screen.
        ListView {
            id: categories
            objectName: "parentalCategories"
            Layout.fillWidth: true
            Layout.preferredHeight: Math.min(contentHeight, 320)
            visible: !root.section.loading && count > 0
            clip: true
            model: root.section
            reuseItems: true
            ScrollBar.vertical: ScrollBar {}
            delegate: CheckBox {
                id: row
                required property string categoryId
                required property string name
                required property bool locked
                objectName: "parentalCategory_" + categoryId
                width: categories.width
                height: 36
                focusPolicy: Qt.StrongFocus
                checked: locked
                Material.accent: root.purple
                contentItem: Text {
                    leftPadding: row.mirrored ? 0 : row.indicator.width + row.spacing
                    rightPadding: row.mirrored ? row.indicator.width + row.spacing : 0
                    horizontalAlignment: Text.AlignLeft
                    text: row.name
                    textFormat: Text.PlainText
                    color: AppColors.textPrimary
                    font.family: AppTextStyles.bodySmall.family
                    font.pixelSize: 13
                    elide: Text.ElideRight
                    verticalAlignment: Text.AlignVCenter
                }
                // The row shows the locked list; the section decides (unlocking may ask the PIN).
                onToggled: {
                    checked = Qt.binding(() => locked)
                    root.section.toggleCategory(categoryId)
                }
            }
        }
    }
}
