import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvalune

// "/profile-card": the player's streaming recap as one card, which the title bar's action saves as a picture.
Rectangle {
    id: screen
    objectName: "profileCardScreen"
    color: AppColors.background

    property alias controller: controller

    ProfileCardController {
        id: controller
        onSaved: (path) => snack.show(S.cardSaved(path), "info", 8000)
        onCaptureFailed: (message) => snack.show(S.errorGeneric(message), "error")
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 56
            color: AppColors.surface
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 16
                anchors.rightMargin: 8
                PageBackButton { objectName: "profileCardBack" }
                Text {
                    horizontalAlignment: Text.AlignLeft
                    Layout.fillWidth: true
                    text: S.myCard
                    font.family: AppTextStyles.titleLarge.family
                    font.pixelSize: 20
                    font.weight: Font.DemiBold
                    color: AppColors.textPrimary
                    elide: Text.ElideRight
                }
                BusyIndicator {
                    objectName: "profileCardCapturing"
                    visible: controller.capturing
                    running: visible
                    Layout.preferredWidth: 20
                    Layout.preferredHeight: 20
                    Layout.rightMargin: 12
                    palette.dark: "#4A9EFF"
                }
                ToolButton {
                    objectName: "profileCardCapture"
                    visible: !controller.capturing
                    enabled: !controller.loading
                    contentItem: Text {
                        text: "\uf14d"
                        font.family: "Font Awesome 6 Free"
                        font.pixelSize: 18
                        color: "#4A9EFF"
                        opacity: parent.enabled ? 1 : 0.4
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }
                    ToolTip.visible: hovered || visualFocus
                    ToolTip.text: S.share
                    onClicked: controller.captureAndShare(recap.height)
                }
            }
        }

        ShimmerListLoader {
            objectName: "profileCardLoading"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: controller.loading
            itemCount: 6
            itemHeight: 72
        }

        Flickable {
            id: scroller
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: !controller.loading
            contentWidth: width
            contentHeight: recap.implicitHeight + 48
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            ScrollBar.vertical: ScrollBar {}
            ProfileRecapCard {
                id: recap
                controller: controller
                x: Math.max(24, (scroller.width - width) / 2)
                y: 24
                height: implicitHeight
            }
        }
    }

    SnackBar { id: snack }
}
