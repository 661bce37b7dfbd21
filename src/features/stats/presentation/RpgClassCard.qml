pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Qt5Compat.GraphicalEffects
import Korvalune

// The viewer class card: the class with its glowing badge, rank and description, the hours in that
// class, a second class for a hybrid, the progress to the next rank and the share of the leading classes.
Item {
    id: card
    objectName: "rpgClassCard"

    // An RpgClassResult.
    property var result

    implicitHeight: content.implicitHeight + 2 * padding
    readonly property int padding: 20
    readonly property string iconFamily: "Font Awesome 6 Free"

    RpgClassCardView {
        id: view
        objectName: "rpgClassCardView"
        result: card.result
    }

    // Breathes the badge's glow a few times while the card is shown; it goes with the card.
    property real glow: 0.3
    SequentialAnimation {
        id: glowController
        objectName: "rpgGlowController"
        loops: 3
        running: card.visible
        NumberAnimation { target: card; property: "glow"; from: 0.3; to: 0.8; duration: 2400; easing.type: Easing.BezierSpline; easing.bezierCurve: [0.42, 0, 0.58, 1, 1, 1] }
        NumberAnimation { target: card; property: "glow"; from: 0.8; to: 0.3; duration: 2400; easing.type: Easing.BezierSpline; easing.bezierCurve: [0.42, 0, 0.58, 1, 1, 1] }
    }

    function tint(c, alpha) { return Qt.rgba(c.r, c.g, c.b, alpha) }
    function stop(list, i) { return list && list.length > i ? list[i] : "transparent" }

    // The card: a faint diagonal wash of the class gradient into the card colour, edged in the class colour.
    Rectangle {
        id: cardShape
        anchors.fill: parent
        radius: 18
        visible: false
    }
    LinearGradient {
        anchors.fill: parent
        source: cardShape
        start: Qt.point(0, 0)
        end: Qt.point(width, height)
        gradient: Gradient {
            GradientStop { position: 0; color: card.tint(card.stop(view.gradient, 0), 0.22) }
            GradientStop { position: 0.45; color: card.tint(card.stop(view.gradient, 1), 0.10) }
            GradientStop { position: 1; color: AppColors.surface }
        }
    }
    Rectangle {
        anchors.fill: parent
        radius: 18
        color: "transparent"
        border.width: 1.5
        border.color: card.tint(view.classColor, 0.55)
    }

    // A disc in a class gradient with the class glyph in white.
    component ClassBadge: Item {
        id: badge
        property var colours: []
        property string glyph: ""
        property real size: 60
        width: size
        height: size
        Rectangle { id: disc; anchors.fill: parent; radius: width / 2; visible: false }
        LinearGradient {
            anchors.fill: parent
            source: disc
            start: Qt.point(0, 0)
            end: Qt.point(width, height)
            gradient: Gradient {
                GradientStop { position: 0; color: card.stop(badge.colours, 0) }
                GradientStop { position: 1; color: card.stop(badge.colours, 1) }
            }
        }
        Text {
            anchors.centerIn: parent
            text: badge.glyph
            color: "white"
            font.family: card.iconFamily
            font.weight: Font.Black
            font.pixelSize: Math.round(badge.size * 0.42)
        }
    }

    ColumnLayout {
        id: content
        anchors.fill: parent
        anchors.margins: card.padding
        spacing: 16

        // The class, its rank and description, and the hours spent in it.
        RowLayout {
            Layout.fillWidth: true
            spacing: 14

            Item {
                id: animatedIcon
                objectName: "rpgAnimatedClassIcon"
                Layout.preferredWidth: 60
                Layout.preferredHeight: 60
                Layout.alignment: Qt.AlignTop
                RectangularGlow {
                    anchors.fill: icon
                    glowRadius: 14
                    spread: 0.25
                    cornerRadius: icon.width / 2 + glowRadius
                    color: view.classColor
                    opacity: card.glow
                }
                ClassBadge {
                    id: icon
                    size: 60
                    colours: view.gradient
                    glyph: view.classGlyph
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 6

                Flow {
                    Layout.fillWidth: true
                    spacing: 8
                    Item {
                        width: nameText.implicitWidth
                        height: nameText.implicitHeight
                        Text {
                            id: nameText
                            objectName: "rpgClassName"
                            text: view.className
                            font.family: AppTextStyles.titleLarge.family
                            font.pixelSize: 22
                            font.bold: true
                            color: view.classColor
                            visible: false
                        }
                        LinearGradient {
                            anchors.fill: parent
                            source: nameText
                            start: Qt.point(0, 0)
                            end: Qt.point(width, 0)
                            gradient: Gradient {
                                GradientStop { position: 0; color: card.stop(view.gradient, 0) }
                                GradientStop { position: 1; color: card.stop(view.gradient, 1) }
                            }
                        }
                    }
                    // The rank badge.
                    Rectangle {
                        id: rankBadge
                        objectName: "rpgRankBadge"
                        y: (nameText.implicitHeight - height) / 2
                        width: rankRow.implicitWidth + 16
                        height: rankRow.implicitHeight + 6
                        radius: height / 2
                        color: card.tint(view.classColor, 0.18)
                        border.width: 1
                        border.color: card.tint(view.classColor, 0.6)
                        Row {
                            id: rankRow
                            anchors.centerIn: parent
                            spacing: 5
                            Text {
                                objectName: "rpgRankGlyph"
                                anchors.verticalCenter: parent.verticalCenter
                                text: view.rankGlyph
                                color: view.classColor
                                font.family: card.iconFamily
                                font.weight: Font.Black
                                font.pixelSize: 11
                            }
                            Text {
                                objectName: "rpgRankName"
                                anchors.verticalCenter: parent.verticalCenter
                                text: view.rankName
                                color: view.classColor
                                font.family: AppTextStyles.bodySmall.family
                                font.pixelSize: 12
                                font.bold: true
                            }
                        }
                    }
                }
                Text {
                    objectName: "rpgClassDescription"
                    horizontalAlignment: Text.AlignLeft
                    Layout.fillWidth: true
                    text: view.description
                    color: AppColors.textSecondary
                    font.family: AppTextStyles.bodyMedium.family
                    font.pixelSize: AppTextStyles.bodyMedium.size
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }

            ColumnLayout {
                Layout.alignment: Qt.AlignTop | Qt.AlignRight
                spacing: 0
                Text {
                    objectName: "rpgClassHours"
                    Layout.alignment: Qt.AlignRight
                    text: view.hoursText
                    color: AppColors.textPrimary
                    font.family: AppTextStyles.titleLarge.family
                    font.pixelSize: 24
                    font.bold: true
                }
                Text {
                    Layout.alignment: Qt.AlignRight
                    text: view.watchedText
                    color: AppColors.textSecondary
                    font.family: AppTextStyles.bodySmall.family
                    font.pixelSize: AppTextStyles.bodySmall.size
                }
            }
        }

        // The hybrid indicator: only with a second class.
        Rectangle {
            objectName: "rpgHybridIndicator"
            visible: view.hybrid
            Layout.preferredWidth: Math.min(hybridRow.implicitWidth + 20, content.width)
            Layout.preferredHeight: hybridRow.implicitHeight + 10
            radius: height / 2
            color: card.tint(view.secondaryColor, 0.12)
            border.width: 1
            border.color: card.tint(view.secondaryColor, 0.45)
            Row {
                id: hybridRow
                anchors.verticalCenter: parent.verticalCenter
                anchors.left: parent.left
                anchors.leftMargin: 10
                spacing: 6
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: view.hybridGlyph
                    color: AppColors.textSecondary
                    font.family: card.iconFamily
                    font.weight: Font.Black
                    font.pixelSize: 12
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: view.hybridText
                    color: AppColors.textSecondary
                    font.family: AppTextStyles.bodySmall.family
                    font.pixelSize: AppTextStyles.bodySmall.size
                }
                ClassBadge {
                    anchors.verticalCenter: parent.verticalCenter
                    size: 20
                    colours: view.secondaryGradient
                    glyph: view.secondaryGlyph
                }
                Text {
                    objectName: "rpgSecondaryName"
                    anchors.verticalCenter: parent.verticalCenter
                    text: view.secondaryName
                    color: view.secondaryColor
                    font.family: AppTextStyles.bodySmall.family
                    font.pixelSize: AppTextStyles.bodySmall.size
                    font.bold: true
                }
            }
        }

        // The progress to the next rank.
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 6
            RowLayout {
                Layout.fillWidth: true
                Text {
                    objectName: "rpgProgressLabel"
                    horizontalAlignment: Text.AlignLeft
                    Layout.fillWidth: true
                    text: view.progressLabel
                    color: AppColors.textSecondary
                    font.family: AppTextStyles.bodySmall.family
                    font.pixelSize: AppTextStyles.bodySmall.size
                    elide: Text.ElideRight
                }
                Text {
                    objectName: "rpgHoursToNext"
                    visible: !view.legendary
                    text: view.hoursToNextText
                    color: view.classColor
                    font.family: AppTextStyles.bodySmall.family
                    font.pixelSize: AppTextStyles.bodySmall.size
                    font.bold: true
                }
            }
            Rectangle {
                id: track
                objectName: "rpgRankProgressBar"
                Layout.fillWidth: true
                Layout.preferredHeight: 8
                radius: 4
                color: card.tint(AppColors.textSecondary, 0.18)
                Rectangle {
                    objectName: "rpgRankProgressFill"
                    width: track.width * Math.max(0, Math.min(1, view.progress))
                    height: parent.height
                    radius: 4
                    visible: width > 0
                    gradient: Gradient {
                        orientation: Gradient.Horizontal
                        GradientStop { position: 0; color: card.stop(view.gradient, 0) }
                        GradientStop { position: 1; color: card.stop(view.gradient, 1) }
                    }
                }
            }
        }

        // The share of the leading classes; nothing at all without any.
        ColumnLayout {
            id: distributionSection
            objectName: "rpgClassDistribution"
            visible: view.distribution.length > 0
            Layout.fillWidth: true
            spacing: 8

            readonly property int percentSum: {
                let sum = 0
                for (const entry of view.distribution) sum += entry.percent
                return sum
            }

            Text {
                text: view.distributionTitle
                color: AppColors.textPrimary
                font.family: AppTextStyles.bodyMedium.family
                font.pixelSize: AppTextStyles.bodyMedium.size
                font.bold: true
            }
            Item {
                id: segments
                Layout.fillWidth: true
                Layout.preferredHeight: 10
                Rectangle { id: segmentsShape; anchors.fill: parent; radius: 5; visible: false }
                Row {
                    id: segmentRow
                    anchors.fill: parent
                    visible: false
                    Repeater {
                        model: view.distribution
                        delegate: Rectangle {
                            id: segment
                            required property var modelData
                            objectName: "rpgDistributionSegment"
                            width: segments.width * modelData.percent / Math.max(1, distributionSection.percentSum)
                            height: segments.height
                            gradient: Gradient {
                                orientation: Gradient.Horizontal
                                GradientStop { position: 0; color: card.stop(segment.modelData.gradient, 0) }
                                GradientStop { position: 1; color: card.stop(segment.modelData.gradient, 1) }
                            }
                        }
                    }
                }
                OpacityMask {
                    anchors.fill: parent
                    source: segmentRow
                    maskSource: segmentsShape
                }
            }
            Flow {
                Layout.fillWidth: true
                spacing: 14
                Repeater {
                    model: view.distribution
                    delegate: Row {
                        id: entry
                        required property var modelData
                        objectName: "rpgDistributionEntry"
                        spacing: 6
                        Rectangle {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 8
                            height: 8
                            radius: 4
                            color: entry.modelData.color
                        }
                        Text {
                            objectName: "rpgDistributionLabel"
                            text: entry.modelData.label
                            color: entry.modelData.primary ? AppColors.textPrimary : AppColors.textSecondary
                            font.family: AppTextStyles.bodySmall.family
                            font.pixelSize: AppTextStyles.bodySmall.size
                            font.bold: entry.modelData.primary
                        }
                    }
                }
            }
        }
    }
}
