import QtQuick
import Qt5Compat.GraphicalEffects
import Korvalune

// One unlock notice, laid over the whole window: a card at the top centre over a blurred copy of what
// is behind it, lit in the achievement's accent colour. It springs in, leaves after 4 s (or at once on
// a tap or a quick upward swipe) and then removes itself.
Item {
    id: toast
    objectName: "achievementToast"

    property var achievement
    // What the card blurs behind itself (the page under the overlay); plain card without it.
    property Item backdrop: null
    readonly property alias notice: life

    readonly property color accent: achievement ? achievement.accent : AppColors.accent
    // The badge's colours: the gradient, or the accent at two strengths.
    readonly property var badgeColors: achievement && achievement.gradient.length > 0
                                       ? achievement.gradient : [accent, Qt.darker(accent, 1.7)]
    readonly property int topInset: 16

    anchors.fill: parent
    z: 1000

    AchievementNotice {
        id: life
        onFinished: toast.destroy()
    }

    function tint(c, alpha) { return Qt.rgba(c.r, c.g, c.b, alpha) }
    function badgeStop(i) {
        const n = badgeColors.length
        return badgeColors[Math.min(i, n - 1)]
    }
    function badgePosition(i) {
        const n = badgeColors.length
        return n < 2 ? 0 : Math.min(i, n - 1) / (n - 1)
    }

    Item {
        id: card
        objectName: "achievementToastCard"
        width: Math.min(420, toast.width - 32)
        height: Math.max(84, content.implicitHeight + 28)
        x: (toast.width - width) / 2
        // 0 in place; 1 at 1.5 heights above it.
        property real away: 1
        y: toast.topInset - away * 1.5 * height
        opacity: 0

        states: State {
            name: "shown"
            when: life.shown
            PropertyChanges { target: card; away: 0; opacity: 1 }
        }
        transitions: [
            Transition {
                to: "shown"
                ParallelAnimation {
                    NumberAnimation { property: "away"; duration: 600; easing.type: Easing.OutElastic; easing.amplitude: 1.0; easing.period: 0.45 }
                    NumberAnimation { property: "opacity"; duration: 180; easing.type: Easing.OutQuad }
                }
            },
            Transition {
                from: "shown"
                ParallelAnimation {
                    NumberAnimation { property: "away"; duration: 400; easing.type: Easing.InBack }
                    SequentialAnimation {
                        PauseAnimation { duration: 280 }
                        NumberAnimation { property: "opacity"; duration: 120; easing.type: Easing.InQuad }
                    }
                }
            }
        ]

        RectangularGlow {
            anchors.fill: body
            glowRadius: 14
            spread: 0.15
            cornerRadius: body.radius + glowRadius
            color: toast.tint(toast.accent, 0.35)
        }

        // The page behind the card, blurred (sigma 20) and cut to the card's rounded shape.
        ShaderEffectSource {
            id: behind
            visible: false
            sourceItem: toast.backdrop
            sourceRect: Qt.rect(card.x, card.y, card.width, card.height)
            live: true
        }
        GaussianBlur {
            id: blurred
            anchors.fill: body
            visible: false
            source: behind
            deviation: 20
            radius: 40
            samples: 81
        }
        OpacityMask {
            anchors.fill: body
            visible: toast.backdrop !== null
            source: blurred
            maskSource: body
        }

        Rectangle {
            id: body
            anchors.fill: parent
            radius: 18
            color: toast.tint(AppColors.surface, toast.backdrop ? 0.78 : 0.96)
            border.color: toast.tint(toast.accent, 0.7)
            border.width: 1.5
        }

        Row {
            id: content
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            spacing: 14

            Item {
                id: badge
                objectName: "achievementToastBadge"
                width: 52
                height: 52
                anchors.verticalCenter: parent.verticalCenter
                // 0.8 to 1.0 and back, 1.5 s each way, for as long as the notice is there.
                property real pulse: 0.8
                SequentialAnimation {
                    running: true
                    loops: Animation.Infinite
                    NumberAnimation { target: badge; property: "pulse"; from: 0.8; to: 1.0; duration: 1500; easing.type: Easing.InOutQuad }
                    NumberAnimation { target: badge; property: "pulse"; from: 1.0; to: 0.8; duration: 1500; easing.type: Easing.InOutQuad }
                }

                Rectangle {
                    id: disc
                    anchors.fill: parent
                    radius: width / 2
                    visible: false
                }
                Glow {
                    anchors.fill: disc
                    source: disc
                    radius: 6 + 10 * badge.pulse
                    samples: 33
                    spread: 0.2
                    transparentBorder: true
                    color: toast.tint(toast.accent, 0.75 * badge.pulse)
                }
                LinearGradient {
                    anchors.fill: disc
                    source: disc
                    start: Qt.point(0, 0)
                    end: Qt.point(width, height)
                    gradient: Gradient {
                        GradientStop { position: toast.badgePosition(0); color: toast.badgeStop(0) }
                        GradientStop { position: toast.badgePosition(1); color: toast.badgeStop(1) }
                        GradientStop { position: toast.badgePosition(2); color: toast.badgeStop(2) }
                        GradientStop { position: toast.badgePosition(3); color: toast.badgeStop(3) }
                        GradientStop { position: toast.badgePosition(4); color: toast.badgeStop(4) }
                        GradientStop { position: toast.badgePosition(5); color: toast.badgeStop(5) }
                    }
                }
                Text {
                    anchors.centerIn: parent
                    text: toast.achievement ? toast.achievement.glyph : ""
                    font.family: toast.achievement && toast.achievement.glyphStyle === "brands"
                                 ? "Font Awesome 6 Brands" : "Font Awesome 6 Free"
                    font.weight: toast.achievement && toast.achievement.glyphStyle === "solid" ? Font.Black : Font.Normal
                    font.pixelSize: 22
                    color: "white"
                }
            }

            Column {
                width: content.width - badge.width - content.spacing
                anchors.verticalCenter: parent.verticalCenter
                spacing: 3
                Text {
                    objectName: "achievementToastLabel"
                    text: "ACHIEVEMENT UNLOCKED"
                    color: toast.accent
                    font.family: AppTextStyles.labelMedium.family
                    font.pixelSize: 11
                    font.weight: Font.Bold
                    font.letterSpacing: 1.2
                }
                Text {
                    objectName: "achievementToastTitle"
                    horizontalAlignment: Text.AlignLeft
                    width: parent.width
                    text: toast.achievement ? toast.achievement.title : ""
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: AppColors.textPrimary
                    font.family: AppTextStyles.titleMedium.family
                    font.pixelSize: 16
                    font.weight: Font.Bold
                }
                Text {
                    objectName: "achievementToastDescription"
                    horizontalAlignment: Text.AlignLeft
                    width: parent.width
                    text: toast.achievement ? toast.achievement.description : ""
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    elide: Text.ElideRight
                    maximumLineCount: 2
                    color: AppColors.textSecondary
                    font.family: AppTextStyles.bodySmall.family
                    font.pixelSize: 13
                }
            }
        }

        // A tap sends the notice away; so does a quick swipe up.
        MouseArea {
            anchors.fill: parent
            property real pressY: 0
            property double pressTime: 0
            onPressed: (mouse) => { pressY = mouse.y; pressTime = Date.now() }
            onReleased: (mouse) => {
                const dy = mouse.y - pressY
                if (Math.abs(dy) < 8) {
                    life.dismiss()
                    return
                }
                const seconds = Math.max(0.001, (Date.now() - pressTime) / 1000)
                life.dragEnded(dy / seconds)
            }
        }
    }
}
