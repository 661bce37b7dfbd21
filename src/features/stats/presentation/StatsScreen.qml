// Not `pragma ComponentBehavior: Bound`: Qt 6.4 refuses a bound component in a Loader (each tab is shown by
// one) or pushed on a StackView. Unbound, qmllint cannot tell that the components' and repeated pages' use of
// this file's ids is sound, so its unqualified-access check is off around them (marked below).
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvalune

// Viewing and game figures in four tabs (Stats*Tab.qml), each loaded the first time it is shown; the
// summary's figures make the profile card shared from the app bar. The achievements screen is pushed over
// this one.
Rectangle {
    id: screen
    objectName: "statsScreen"
    color: AppColors.background

    property alias controller: controller
    property int currentTab: 0
    // Bumped on each change so bindings that ask the controller about a tab are read again.
    property int revision: 0
    readonly property statsFigures f: controller.figures

    StatsScreenController {
        id: controller
        onChanged: screen.revision++
        onShared: (path) => snack.show(S.cardSaved(path), "success")
        onShareFailed: (message) => snack.show(message, "error", 4000)
    }

    function chooseTab(index) {
        currentTab = index
        controller.showTab(index)
    }
    function openAchievements() {
        stack.push(achievementsPage)
    }

    // qmllint disable unqualified
    Component {
        id: achievementsPage
        AchievementsScreen { onClosed: stack.pop() }
    }
    // qmllint enable unqualified

    StackView {
        id: stack
        anchors.fill: parent
        initialItem: mainPage
    }

    ColumnLayout {
            id: mainPage
            spacing: 0
            RowLayout {
                Layout.fillWidth: true
                Layout.preferredHeight: 56
                Layout.leftMargin: AppRouter.canPop ? 4 : 16
                spacing: 4
                ToolButton {
                    objectName: "statsBack"
                    visible: AppRouter.canPop
                    contentItem: MaterialIcon { name: LayoutMirroring.enabled ? "arrow_forward" : "arrow_back"; color: AppColors.textPrimary }
                    onClicked: AppRouter.pop()
                }
                Text {
                    horizontalAlignment: Text.AlignLeft
                    Layout.fillWidth: true
                    text: S.yourStats
                    font.pixelSize: 20
                    font.weight: Font.DemiBold
                    color: AppColors.primary
                    elide: Text.ElideRight
                }
                ToolButton {
                    objectName: "statsRefresh"
                    visible: screen.currentTab === 0
                    enabled: { screen.revision; return !controller.isLoading(0) }
                    contentItem: MaterialIcon { name: "refresh"; color: AppColors.textPrimary }
                    onClicked: controller.refresh(0)
                }
                ToolButton {
                    objectName: "statsShare"
                    Layout.rightMargin: 4
                    enabled: controller.shareEnabled
                    contentItem: MaterialIcon { name: "share"; color: parent.enabled ? StatsStyle.blue : AppColors.textSecondary }
                    ToolTip.visible: hovered || visualFocus
                    ToolTip.text: "Partager ma carte"
                    onClicked: controller.shareCard()
                }
            }
            FriendsTabBar {
                objectName: "statsTabs"
                Layout.fillWidth: true
                Layout.leftMargin: 8
                Layout.rightMargin: 8
                namePrefix: "statsTab"
                labels: [S.tabSummary, S.tabActivity, S.tabContent, S.trophies]
                currentIndex: screen.currentTab
                onTabChosen: (index) => screen.chooseTab(index)
            }
            Rectangle { Layout.fillWidth: true; height: 1; color: AppColors.surfaceVariant }
            StackLayout {
                objectName: "statsPages"
                Layout.fillWidth: true
                Layout.fillHeight: true
                currentIndex: screen.currentTab
                // qmllint disable unqualified
                Repeater {
                    model: [summaryTab, activityTab, contentTab, trophiesTab]
                    Item {
                        id: page
                        required property int index
                        required property var modelData
                        readonly property string error: { screen.revision; return controller.errorText(index) }
                        LazyTab {
                            anchors.fill: parent
                            visible: page.error === ""
                            ready: { screen.revision; return controller.isLoaded(page.index) }
                            content: page.modelData
                        }
                        ColumnLayout {
                            objectName: "statsError" + page.index
                            anchors.centerIn: parent
                            visible: page.error !== ""
                            spacing: 12
                            Text {
                                Layout.alignment: Qt.AlignHCenter
                                text: page.error
                                color: AppColors.textSecondary
                                wrapMode: Text.Wrap
                            }
                            Button {
                                objectName: "statsRetry" + page.index
                                Layout.alignment: Qt.AlignHCenter
                                text: S.retry
                                onClicked: controller.refresh(page.index)
                            }
                        }
                    }
                }
                // qmllint enable unqualified
            }
    }

    // qmllint disable unqualified
    Component {
        id: summaryTab
        StatsSummaryTab {
            figures: screen.f
            controller: screen.controller
            onAchievementsAsked: screen.openAchievements()
        }
    }
    Component {
        id: activityTab
        StatsActivityTab {
            figures: screen.f
            controller: screen.controller
        }
    }
    Component {
        id: contentTab
        StatsContentTab { figures: screen.f }
    }
    Component {
        id: trophiesTab
        StatsTrophiesTab {
            figures: screen.f
            controller: screen.controller
            onAchievementsAsked: screen.openAchievements()
        }
    }
    // qmllint enable unqualified

    SnackBar { id: snack }
}
