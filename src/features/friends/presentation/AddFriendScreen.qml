import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvalune

// Add a friend by code: the viewer's own code to give, then the friend's code and name.
Rectangle {
    id: screen
    objectName: "addFriendScreen"
    color: AppColors.background

    property alias page: page
    // How long the confirmation shows before the screen closes.
    property int closeDelay: 2000

    AddFriendPage {
        id: page
        onAdded: (text) => {
            snack.show(text, "#4CAF50", 2000)
            closing.start()
        }
    }
    // The confirmation shows over the screen before it goes.
    Timer { id: closing; interval: screen.closeDelay; onTriggered: AppRouter.pop() }

    Component.onCompleted: page.open()
    Component.onDestruction: page.close()

    function submitForm() { page.submit(codeField.text, nameField.text) }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.preferredHeight: 56
            spacing: 4
            ToolButton {
                objectName: "addFriendBack"
                Layout.leftMargin: 4
                contentItem: MaterialIcon { name: LayoutMirroring.enabled ? "arrow_forward" : "arrow_back"; color: AppColors.textPrimary }
                onClicked: AppRouter.pop()
            }
            Text {
                horizontalAlignment: Text.AlignLeft
                Layout.fillWidth: true
                text: S.addFriend
                font.family: AppTextStyles.titleLarge.family
                font.pixelSize: 20
                font.weight: Font.DemiBold
                color: AppColors.textPrimary
                elide: Text.ElideRight
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            ShimmerListLoader {
                objectName: "addFriendLoading"
                visible: page.loading
                anchors.fill: parent
                anchors.margins: 16
                itemCount: 6
                itemHeight: 72
            }

            ErrorView {
                objectName: "addFriendLoadError"
                visible: !page.loading && page.loadError !== ""
                anchors.fill: parent
                message: page.loadError
                retry: function () { page.open() }
            }

            Flickable {
                id: flick
                anchors.fill: parent
                visible: !page.loading && page.loadError === ""
                clip: true
                contentWidth: width
                contentHeight: body.implicitHeight + 48

                ColumnLayout {
                    id: body
                    x: Math.max(16, (flick.width - width) / 2)
                    y: 24
                    width: Math.min(flick.width - 32, 520)
                    spacing: 16

                    FriendCodeCard {
                        visible: page.myCode !== ""
                        Layout.fillWidth: true
                        code: page.myCode
                        onCopied: (text) => snack.show(text, "", 1000)
                    }
                    Text {
                        horizontalAlignment: Text.AlignLeft
                        Layout.fillWidth: true
                        Layout.topMargin: 8
                        text: S.enterFriendCode
                        wrapMode: Text.Wrap
                        color: AppColors.textPrimary
                        font.family: AppTextStyles.titleMedium.family
                        font.pixelSize: 17
                        font.weight: Font.DemiBold
                    }
                    AddFriendField {
                        id: codeField
                        objectName: "addFriendCode"
                        Layout.fillWidth: true
                        icon: "tag"
                        placeholderText: "KRV-XXXX-XXXX"
                        font.family: "JetBrains Mono"
                        font.pixelSize: 16
                        maximumLength: 13
                        inputMethodHints: Qt.ImhUppercaseOnly | Qt.ImhNoPredictiveText
                        validator: RegularExpressionValidator { regularExpression: /[A-Za-z0-9-]*/ }
                        onSubmitted: nameField.forceActiveFocus()
                    }
                    AddFriendField {
                        id: nameField
                        objectName: "addFriendName"
                        Layout.fillWidth: true
                        icon: "person"
                        placeholderText: S.friendName
                        onSubmitted: screen.submitForm()
                    }
                    Text {
                        objectName: "addFriendError"
                        horizontalAlignment: Text.AlignLeft
                        visible: page.errorText !== ""
                        Layout.fillWidth: true
                        text: page.errorText
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: "#FF5C5C"
                        font.family: AppTextStyles.bodyMedium.family
                        font.pixelSize: 14
                    }
                    Button {
                        id: submitButton
                        objectName: "addFriendSubmit"
                        Layout.fillWidth: true
                        Layout.preferredHeight: 50
                        enabled: !page.submitting
                        text: S.addFriend
                        onClicked: screen.submitForm()
                        background: Rectangle {
                            radius: 12
                            color: AppColors.primary
                            opacity: submitButton.enabled ? 1 : 0.6
                        }
                        contentItem: RowLayout {
                            spacing: 8
                            Item { Layout.fillWidth: true }
                            MaterialIcon { name: "person_add"; size: 20; color: "white" }
                            Text {
                                text: submitButton.text
                                color: "white"
                                elide: Text.ElideRight
                                font.family: AppTextStyles.titleMedium.family
                                font.pixelSize: 16
                                font.weight: Font.DemiBold
                            }
                            Item { Layout.fillWidth: true }
                        }
                    }
                }
            }
        }
    }

    FriendsSnack { id: snack }
}
