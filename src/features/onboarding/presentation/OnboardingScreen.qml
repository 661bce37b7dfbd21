pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Korvalune

// The three-page introduction of the first run. Skip, or the last page's button, stores that it was
// seen and goes to sign-in. Under 600 px of height the pages use compact sizes.
Rectangle {
    id: screen
    objectName: "onboardingScreen"
    color: AppColors.background


    readonly property alias controller: controller
    readonly property bool compact: controller.isCompact(height)
    readonly property var pages: [
        { emoji: "🔗", accent: "#4A9EFF", title: S.onboardingTitle1, subtitle: S.onboardingSubtitle1,
          features: [S.onboardingFeature1a, S.onboardingFeature1b, S.onboardingFeature1c, S.onboardingFeature1d] },
        { emoji: "📺", accent: "#8B5CF6", title: S.onboardingTitle2, subtitle: S.onboardingSubtitle2,
          features: [S.onboardingFeature2a, S.onboardingFeature2b, S.onboardingFeature2c, S.onboardingFeature2d] },
        { emoji: "🏆", accent: "#FFD700", title: S.onboardingTitle3, subtitle: S.onboardingSubtitle3(controller.trophyCount),
          features: [S.onboardingFeature3a(controller.trophyCount), S.onboardingFeature3b, S.onboardingFeature3c, S.onboardingFeature3d] }
    ]
    readonly property color accent: pages[controller.currentPage].accent

    OnboardingController {
        id: controller
        onMoveToPage: (page) => view.animateTo(page)
        onNavigate: (route) => AppRouter.go(route)
    }

    opacity: 0
    NumberAnimation { target: screen; property: "opacity"; from: 0; to: 1; duration: 400; easing.type: Easing.OutQuad; running: true }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: screen.compact ? 8 : 16

        Button {
            objectName: "onboardingSkip"
            Layout.alignment: Qt.AlignRight
            flat: true
            text: S.onboardingSkip
            Material.foreground: AppColors.textSecondary
            onClicked: controller.finish()
        }

        ListView {
            id: view
            objectName: "onboardingPages"
            Layout.fillWidth: true
            Layout.fillHeight: true
            orientation: ListView.Horizontal
            snapMode: ListView.SnapOneItem
            highlightRangeMode: ListView.StrictlyEnforceRange
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            model: screen.pages
            onCurrentIndexChanged: controller.currentPage = currentIndex
            highlightMoveDuration: 400
            highlightMoveVelocity: -1

            function animateTo(page) { currentIndex = page }

            delegate: Item {
                id: page
                required property var modelData
                required property int index
                width: view.width
                height: view.height

                Column {
                    anchors.centerIn: parent
                    width: Math.min(page.width - 32, 520)
                    spacing: screen.compact ? 12 : 24

                    Rectangle {
                        objectName: "onboardingBadge"
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: screen.compact ? 80 : 110
                        height: width
                        radius: width / 2
                        color: AppColors.withAlpha(page.modelData.accent, 0.15)
                        border.width: 2
                        border.color: AppColors.withAlpha(page.modelData.accent, 0.4)
                        Text {
                            anchors.centerIn: parent
                            text: page.modelData.emoji
                            font.pixelSize: screen.compact ? 40 : 52
                            font.family: "Noto Color Emoji"
                        }
                    }
                    Text {
                        objectName: "onboardingTitle"
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        text: page.modelData.title
                        font.family: "Nunito"
                        font.weight: Font.ExtraBold
                        font.pixelSize: screen.compact ? 24 : 28
                        color: AppColors.textPrimary
                    }
                    Text {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        text: page.modelData.subtitle
                        font.family: "Inter"
                        font.pixelSize: 15
                        lineHeight: 1.5
                        color: AppColors.textSecondary
                    }
                    Flow {
                        width: parent.width
                        spacing: 8
                        layoutDirection: Qt.LeftToRight
                        Repeater {
                            model: page.modelData.features
                            Rectangle {
                                id: featureChip
                                required property string modelData
                                width: chipText.implicitWidth + 24
                                height: chipText.implicitHeight + 12
                                radius: height / 2
                                color: AppColors.withAlpha(page.modelData.accent, 0.12)
                                border.width: 1
                                border.color: AppColors.withAlpha(page.modelData.accent, 0.5)
                                Text {
                                    id: chipText
                                    anchors.centerIn: parent
                                    text: featureChip.modelData
                                    color: page.modelData.accent
                                    font.pixelSize: 13
                                    font.weight: Font.DemiBold
                                }
                            }
                        }
                    }
                }
            }
        }

        Row {
            objectName: "onboardingIndicator"
            Layout.alignment: Qt.AlignHCenter
            spacing: 8
            Repeater {
                model: controller.pageCount
                Rectangle {
                    required property int index
                    readonly property bool current: index === controller.currentPage
                    width: current ? 28 : 8
                    height: 8
                    radius: 4
                    color: current ? screen.accent : AppColors.surfaceVariant
                    Behavior on width { NumberAnimation { duration: 300 } }
                    Behavior on color { ColorAnimation { duration: 300 } }
                }
            }
        }

        Button {
            id: mainButton
            objectName: "onboardingNext"
            Layout.fillWidth: true
            Layout.preferredHeight: 52
            text: controller.onLastPage ? S.onboardingStart + " 🚀" : S.onboardingNext
            // The page's main action holds the focus, so Enter goes on from the start.
            focus: true
            onClicked: controller.next()
            background: Rectangle {
                radius: 14
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: screen.accent }
                    GradientStop { position: 1; color: AppColors.withAlpha(screen.accent, 0.7) }
                }
                opacity: mainButton.down ? 0.8 : 1
            }
            contentItem: Text {
                text: mainButton.text
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                font.family: "Nunito"
                font.bold: true
                font.pixelSize: 16
                // Readable on every page's colour (white on the yellow page would not be).
                color: AppColors.textOn(screen.accent)
            }
        }
    }
}
