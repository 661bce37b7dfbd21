import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvalune

// Every preference of the program and its maintenance actions on one scrolling page. The controls read
// and write the values their owners keep; the page object runs the actions and says which sections show.
Rectangle {
    id: screen
    objectName: "settingsScreen"
    color: AppColors.background

    property alias page: page
    property alias flick: flick

    readonly property color purple: "#8B5CF6"
    readonly property color blue: "#4A9EFF"
    readonly property color teal: "#14B8A6"
    readonly property color orange: "#F59E0B"
    readonly property color red: "#FF5C5C"

    // qmllint disable type
    // Qt 6.4's linter takes a string-list property for a list without the array methods it has at run time.
    function has(key) { return page.sections.indexOf(key) >= 0 }
    function busy(action) { return page.running.indexOf(action) >= 0 }
    // qmllint enable type

    SettingsPage {
        id: page
        dialogContext: screen
        onNotice: (text, success) => snack.show(text, success ? "success" : "error")
        onNavigate: (location, push) => push ? AppRouter.push(location) : AppRouter.go(location)
        onUnauthenticated: AppRouter.go("/login")
        onBackupsListed: (entries) => {
            backupDialog.entries = entries
            backupDialog.open()
        }
        onBackupDialogCloseRequested: backupDialog.close()
    }
    DisplaySettings { id: display }
    SwitchSettings { id: switches }
    PlayerSettings { id: player }

    // What the page opens as it shows, when the route asks ("hiddenCategories": the hidden-category manager).
    property string openOnShow: ""

    // A viewer chosen elsewhere shows at the next visit.
    Component.onCompleted: {
        page.refresh()
        if (openOnShow === "hiddenCategories") hiddenCategoryManager.openDialog()
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 56
            color: AppColors.surface
            Text {
                horizontalAlignment: Text.AlignLeft
                anchors.fill: parent
                anchors.leftMargin: 16
                anchors.rightMargin: 16
                verticalAlignment: Text.AlignVCenter
                text: S.settings
                color: AppColors.textPrimary
                font.family: AppTextStyles.titleLarge.family
                font.pixelSize: 20
                font.weight: Font.DemiBold
                elide: Text.ElideRight
            }
        }

        Flickable {
            id: flick
            objectName: "settingsList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentWidth: width
            contentHeight: body.implicitHeight + 32
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            ColumnLayout {
                id: body
                x: 16
                y: 16
                width: flick.width - 32
                spacing: 8

                // 1: its place and gap stay while no one is signed in.
                Item {
                    Layout.fillWidth: true
                    implicitHeight: activeSection.visible ? activeSection.implicitHeight : 0
                    SettingsSection {
                        id: activeSection
                        objectName: "section_activeProfile"
                        width: parent.width
                        visible: screen.has("activeProfile")
                        title: S.activeProfile
                        SettingsInfoTile {
                            objectName: "activeProfileTile"
                            iconName: "account_circle"
                            title: page.profileName
                            subtitle: page.profileAddress
                        }
                    }
                }

                SettingsSection {
                    objectName: "section_accountKorvalune"
                    Layout.fillWidth: true
                    title: S.accountKorvalune
                    SettingsActionTile {
                        objectName: "tile_accountKorvalune"
                        iconName: "person_outline"
                        label: S.accountKorvalune
                        tint: screen.blue
                        onClicked: AppRouter.push("/settings/account")
                    }
                }

                SettingsSection {
                    objectName: "section_subProfiles"
                    Layout.fillWidth: true
                    title: S.subProfiles
                    SettingsActionTile {
                        objectName: "tile_switchProfile"
                        iconName: "swap_horiz"
                        label: S.switchProfile
                        tint: screen.purple
                        onClicked: page.switchProfile()
                    }
                    SettingsActionTile {
                        objectName: "tile_manageSubProfiles"
                        visible: !page.childProfile
                        iconName: "people_outline"
                        label: S.manageSubProfiles
                        onClicked: AppRouter.go("/sub-profiles")
                    }
                    SettingsActionTile {
                        objectName: "tile_genrePreferences"
                        iconName: "category"
                        label: S.genrePreferences
                        onClicked: AppRouter.push("/genre-picker")
                    }
                    SettingsActionTile {
                        objectName: "tile_familyDashboard"
                        visible: !page.childProfile
                        iconName: "dashboard"
                        label: S.familyDashboard
                        onClicked: AppRouter.push("/family-dashboard")
                    }
                }

                SettingsSection {
                    objectName: "section_gamification"
                    Layout.fillWidth: true
                    title: S.gamification
                    SettingsActionTile {
                        iconName: "flag"
                        label: S.challengesTitle
                        tint: screen.orange
                        onClicked: AppRouter.push("/challenges")
                    }
                    SettingsActionTile {
                        iconName: "military_tech"
                        label: S.seasonLabel
                        tint: screen.purple
                        onClicked: AppRouter.push("/season")
                    }
                    SettingsActionTile {
                        iconName: "pets"
                        label: S.cosmeticsLabel
                        tint: screen.teal
                        onClicked: AppRouter.push("/cosmetics")
                    }
                }

                SettingsSection {
                    objectName: "section_account"
                    Layout.fillWidth: true
                    title: S.account
                    SettingsActionTile {
                        objectName: "tile_logout"
                        iconName: "logout"
                        label: S.logout
                        tint: screen.red
                        enabled: !screen.busy("logout")
                        onClicked: logoutDialog.open()
                    }
                }

                SettingsSection {
                    objectName: "section_customization"
                    Layout.fillWidth: true
                    title: S.customization
                    SettingsThemeModePicker {}
                    SettingsAccentColorPicker {}
                    SettingsLocalePicker { settings: display }
                }

                SettingsSection {
                    objectName: "section_preferredRegions"
                    Layout.fillWidth: true
                    title: S.preferredRegions
                    SettingsRegionPicker {
                        Layout.fillWidth: true
                        Layout.margins: 16
                    }
                }

                SettingsDeviceAutoFilterToggle {
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 8
                }

                SettingsSection {
                    objectName: "section_hiddenCategories"
                    Layout.fillWidth: true
                    title: S.hiddenCategories
                    SettingsHiddenCategoryManager {
                        id: hiddenCategoryManager
                        Layout.fillWidth: true
                        Layout.margins: 16
                    }
                }

                SettingsSection {
                    objectName: "section_stats"
                    Layout.fillWidth: true
                    title: S.stats
                    SettingsActionTile {
                        iconName: "bar_chart"
                        label: S.viewingStats
                        tint: screen.blue
                        onClicked: AppRouter.push("/stats")
                    }
                }

                SettingsSection {
                    objectName: "section_network"
                    Layout.fillWidth: true
                    title: S.network
                    GeoInfoCard {
                        Layout.fillWidth: true
                        Layout.margins: 8
                    }
                    SettingsSwitchRow {
                        objectName: "settingsDohToggle"
                        iconName: "dns"
                        title: S.secureDns
                        subtitle: S.secureDnsDesc
                        note: switches.secureDnsAvailable ? "" : S.secureDnsUnavailable
                        enabled: switches.secureDnsAvailable
                        isOn: switches.secureDns
                        onToggledTo: (on) => switches.secureDns = on
                    }
                    SettingsActionTile {
                        iconName: "speed"
                        label: S.speedTest
                        tint: screen.teal
                        onClicked: AppRouter.push("/speedtest")
                    }
                    // The diagnostic's route sits under settings; without this row a user could not reach it.
                    SettingsActionTile {
                        objectName: "tile_networkDiagnostic"
                        iconName: "network_check"
                        label: S.networkDiagnostic
                        tint: screen.teal
                        onClicked: AppRouter.push("/settings/network-diagnostic")
                    }
                }

                SettingsSection {
                    objectName: "section_display"
                    Layout.fillWidth: true
                    title: S.display
                    SettingsGridSizePicker { settings: display }
                    SettingsFontPicker {}
                    SettingsSwitchRow {
                        objectName: "settingsFlagOverlayToggle"
                        iconName: "flag"
                        title: S.channelFlags
                        subtitle: S.channelFlagsDesc
                        isOn: display.flagsEnabled
                        onToggledTo: (on) => display.flagsEnabled = on
                    }
                    SettingsSwitchRow {
                        objectName: "settingsAntiSpoilerToggle"
                        iconName: "visibility_off"
                        title: S.antiSpoiler
                        subtitle: S.antiSpoilerDesc
                        isOn: display.antiSpoiler
                        onToggledTo: (on) => display.antiSpoiler = on
                    }
                    SettingsSwitchRow {
                        objectName: "settingsNightVisionToggle"
                        iconName: "remove_red_eye"
                        title: S.nightVision
                        subtitle: S.nightVisionDesc
                        iconColor: display.nightVision ? screen.red : AppColors.textSecondary
                        accent: screen.red
                        isOn: display.nightVision
                        onToggledTo: (on) => display.nightVision = on
                    }
                    SettingsDaltonianModePicker { settings: display }
                }

                SettingsSection {
                    objectName: "section_subtitleSettings"
                    Layout.fillWidth: true
                    title: S.subtitleSettings
                    SettingsSubtitleChipPicker {
                        objectName: "subtitleFontSize"
                        iconName: "format_size"
                        title: S.subtitleFontSize
                        labels: [S.subtitleFontSmall, S.subtitleFontMedium, S.subtitleFontLarge, S.subtitleFontExtraLarge]
                        current: player.subtitleFontSize
                        onPicked: (index) => player.subtitleFontSize = index
                    }
                    SettingsSubtitleChipPicker {
                        objectName: "subtitleColor"
                        iconName: "format_color_text"
                        title: S.subtitleColor
                        labels: [S.subtitleColorWhite, S.subtitleColorYellow, S.subtitleColorGreen, S.subtitleColorCyan]
                        swatches: player.subtitleSwatches()
                        current: player.subtitleColor
                        onPicked: (index) => player.subtitleColor = index
                    }
                    SettingsSubtitleChipPicker {
                        objectName: "subtitleBackground"
                        iconName: "format_color_fill"
                        title: S.subtitleBackground
                        labels: [S.subtitleBgNone, S.subtitleBgSemiTransparent, S.subtitleBgSolid]
                        current: player.subtitleBackground
                        onPicked: (index) => player.subtitleBackground = index
                    }
                }

                SettingsSection {
                    objectName: "section_audioSection"
                    Layout.fillWidth: true
                    title: S.audioSection
                    SettingsSwitchRow {
                        objectName: "settingsAudioNormalizationToggle"
                        iconName: "graphic_eq"
                        title: S.audioNormalization
                        subtitle: S.audioNormalizationDesc
                        isOn: switches.audioNormalization
                        onToggledTo: (on) => switches.audioNormalization = on
                    }
                    SettingsSwitchRow {
                        objectName: "settingsAudioNightModeToggle"
                        iconName: "nightlight"
                        title: S.audioNightMode
                        subtitle: S.audioNightModeDesc
                        isOn: switches.audioNightMode
                        onToggledTo: (on) => switches.audioNightMode = on
                    }
                }

                SettingsSection {
                    objectName: "section_playerSection"
                    Layout.fillWidth: true
                    title: S.playerSection
                    SettingsPlayerPicker {
                        objectName: "settingsPlayerDecoderPicker"
                        settings: player
                        picker: "decoder"
                        iconName: "memory"
                    }
                    SettingsPlayerPicker {
                        objectName: "settingsStreamFormatPicker"
                        settings: player
                        picker: "format"
                        iconName: "stream"
                    }
                    SettingsPlayerPicker {
                        objectName: "settingsBufferSizePicker"
                        settings: player
                        picker: "buffer"
                        iconName: "storage"
                        note: S.restartRequired
                        onChosen: (noteText) => snack.show(noteText, "notice")
                    }
                    SettingsSwitchRow {
                        objectName: "settingsAutoplayEpisodeToggle"
                        iconName: "skip_next"
                        title: "Autoplay épisode suivant"
                        subtitle: "Lire automatiquement l'épisode suivant"
                        isOn: player.autoplay
                        onToggledTo: (on) => player.autoplay = on
                    }
                }

                SettingsSection {
                    objectName: "section_parentalControl"
                    Layout.fillWidth: true
                    visible: screen.has("parentalControl")
                    title: S.parentalControl
                    SettingsParentalControlSection {
                        Layout.fillWidth: true
                        Layout.margins: 16
                    }
                }

                SettingsSection {
                    objectName: "section_privacy"
                    Layout.fillWidth: true
                    title: S.privacy
                    SettingsSwitchRow {
                        objectName: "settingsStealthModeToggle"
                        iconName: "visibility_off"
                        title: S.stealthMode
                        subtitle: S.stealthModeDesc
                        note: switches.stealthSupported ? "" : S.stealthUnsupported
                        enabled: switches.stealthSupported
                        isOn: switches.stealth
                        onToggledTo: (on) => switches.stealth = on
                    }
                }

                SettingsSection {
                    objectName: "section_backupSection"
                    Layout.fillWidth: true
                    title: S.backupSection
                    SettingsActionTile {
                        objectName: "tile_createBackup"
                        iconName: "backup"
                        label: S.createBackup
                        tint: screen.blue
                        enabled: !screen.busy("createBackup")
                        onClicked: page.createBackup()
                    }
                    SettingsActionTile {
                        objectName: "tile_restoreBackup"
                        iconName: "restore"
                        label: S.restoreBackup
                        tint: screen.teal
                        enabled: !screen.busy("restoreBackup")
                        onClicked: page.startRestore()
                    }
                }

                SettingsSection {
                    objectName: "section_data"
                    Layout.fillWidth: true
                    title: S.data
                    SettingsActionTile {
                        objectName: "tile_clearEpgCache"
                        iconName: "cleaning_services"
                        label: S.clearEpgCache
                        tint: screen.orange
                        enabled: !screen.busy("clearEpgCache")
                        onClicked: page.clearGuide()
                    }
                    SettingsActionTile {
                        objectName: "tile_resetProgress"
                        iconName: "history"
                        label: S.resetProgress
                        tint: screen.red
                        enabled: !screen.busy("resetProgress")
                        onClicked: resetDialog.open()
                    }
                }

                SettingsSection {
                    objectName: "section_about"
                    Layout.fillWidth: true
                    title: S.about
                    SettingsActionTile {
                        iconName: "new_releases"
                        label: S.whatsNew
                        tint: screen.purple
                        onClicked: AppRouter.push("/changelog")
                    }
                    SettingsVersionTile {}
                    SettingsInfoTile {
                        iconName: "code"
                        title: S.supportedProtocols
                        subtitle: "Xtream Codes · M3U/M3U8 · XMLTV"
                    }
                    SettingsInfoTile {
                        objectName: "videoEngineTile"
                        iconName: "play_circle_outline"
                        title: S.videoEngine
                        subtitle: AboutInfo.videoEngine
                    }
                    SettingsInfoTile {
                        objectName: "tmdbUnavailableTile"
                        visible: !AboutInfo.tmdbAvailable
                        iconName: "cloud_off"
                        title: S.tmdbUnavailable
                        subtitle: S.tmdbUnavailableDesc
                        subtitleLines: 2
                    }
                    SettingsActionTile {
                        objectName: "tile_openSourceLicenses"
                        iconName: "description"
                        label: S.openSourceLicenses
                        tint: AppColors.textSecondary
                        onClicked: licencesDialog.open()
                    }
                }
            }
        }
    }

    SettingsConfirmDialog {
        id: logoutDialog
        objectName: "logoutDialog"
        title: S.logoutConfirm
        text: S.logoutMessage
        confirmText: S.disconnect
        onAnswered: (yes) => { if (yes) page.signOut() }
    }
    SettingsConfirmDialog {
        id: resetDialog
        objectName: "resetDialog"
        title: S.resetConfirm
        text: S.resetProgressMessage
        confirmText: S.resetProgress
        onAnswered: (yes) => { if (yes) page.resetProgress() }
    }
    SettingsConfirmDialog {
        id: restoreDialog
        objectName: "restoreDialog"
        property string path
        title: S.confirmRestore
        text: S.restoreConfirmMessage
        confirmText: S.restoreBackup
        confirmColor: screen.blue
        onAnswered: (yes) => { if (yes) page.restore(path) }
    }
    SettingsBackupDialog {
        id: backupDialog
        onEntryChosen: (path) => {
            restoreDialog.path = path
            restoreDialog.open()
        }
        onDeleteRequested: (path) => page.deleteBackup(path)
    }
    SettingsLicencesDialog {
        id: licencesDialog
        onOpened: page.aboutOpened()
    }
    SnackBar { id: snack; objectName: "settingsSnack" }
}
