pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Korvalune

// A loaded person: portrait header, fact chips, biography (folded past 250 characters), other names and
// the credits grid.
Item {
    id: content
    objectName: "actorContent"
    property ActorController controller
    property color accent
    property color violet
    property color alert
    readonly property var person: controller ? controller.person : ({})
    readonly property int creditCount: controller ? controller.credits.count : 0
    property bool expanded: false
    readonly property alias flickable: flick

    Flickable {
        id: flick
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.height + 32
        boundsBehavior: Flickable.DragOverBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: column
            width: flick.width
            spacing: 0

            Item {
                width: parent.width
                height: 300
                Rectangle { anchors.fill: parent; color: AppColors.surfaceVariant }
                CachedImage {
                    anchors.fill: parent
                    visible: !!content.person.backdrop
                    address: content.person.backdrop || ""
                }
                Rectangle {
                    anchors.fill: parent
                    gradient: Gradient {
                        GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0.3) }
                        GradientStop { position: 1; color: AppColors.background }
                    }
                }
                Rectangle {
                    anchors.centerIn: parent
                    width: 124
                    height: 124
                    radius: 62
                    color: AppColors.surfaceVariant
                    border.width: 3
                    border.color: content.accent
                    MaterialIcon {
                        anchors.centerIn: parent
                        visible: !content.person.picture
                        name: "person"
                        size: 56
                        color: AppColors.textSecondary
                    }
                    CachedImage {
                        anchors.centerIn: parent
                        width: 120
                        height: 120
                        radius: 60
                        visible: !!content.person.picture
                        address: content.person.picture || ""
                    }
                }
                Text {
                    objectName: "actorName"
                    horizontalAlignment: Text.AlignLeft
                    anchors.left: parent.left
                    anchors.leftMargin: 56
                    anchors.right: parent.right
                    anchors.rightMargin: 16
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: 16
                    text: content.person.name || ""
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: AppColors.textPrimary
                    style: Text.Raised
                    styleColor: Qt.rgba(0, 0, 0, 0.6)
                    font.family: AppTextStyles.titleMedium.family
                    font.pixelSize: 18
                    font.weight: Font.DemiBold
                }
            }

            Column {
                x: 16
                width: parent.width - 32
                topPadding: 20
                spacing: 12

                Flow {
                    objectName: "actorChips"
                    width: parent.width
                    spacing: 8
                    visible: chipRepeater.count > 0
                    Repeater {
                        id: chipRepeater
                        model: [
                            { icon: "star_border", text: content.person.department || "", tint: content.violet },
                            { icon: "cake", text: content.person.birth || "", tint: content.accent },
                            { icon: "close", text: content.person.death || "", tint: content.alert },
                            { icon: "place", text: content.person.place || "", tint: AppColors.textSecondary },
                        ].filter(chip => chip.text !== "")
                        Rectangle {
                            id: chip
                            required property var modelData
                            height: 28
                            width: Math.min(chipRow.implicitWidth + 20, content.width - 32)
                            radius: 20
                            color: AppColors.withAlpha(modelData.tint, 0.12)
                            border.color: AppColors.withAlpha(modelData.tint, 0.3)
                            Row {
                                id: chipRow
                                anchors.centerIn: parent
                                spacing: 4
                                MaterialIcon { anchors.verticalCenter: parent.verticalCenter; name: chip.modelData.icon; size: 12; color: chip.modelData.tint }
                                Text {
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: chip.modelData.text
                                    textFormat: Text.PlainText
                                    elide: Text.ElideRight
                                    color: chip.modelData.tint
                                    font.family: AppTextStyles.bodySmall.family
                                    font.pixelSize: 12
                                }
                            }
                        }
                    }
                }

                Column {
                    objectName: "actorBiography"
                    width: parent.width
                    spacing: 8
                    visible: (content.person.biography || "") !== ""
                    Text {
                        text: S.biography
                        color: AppColors.textPrimary
                        font.family: AppTextStyles.titleLarge.family
                        font.pixelSize: 20
                        font.weight: Font.DemiBold
                    }
                    Text {
                        objectName: "actorBiographyText"
                        horizontalAlignment: Text.AlignLeft
                        width: parent.width
                        text: content.person.biography || ""
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        maximumLineCount: content.expanded ? 100000 : 5
                        elide: Text.ElideRight
                        lineHeight: 1.5
                        color: AppColors.textSecondary
                        font.family: AppTextStyles.bodyMedium.family
                        font.pixelSize: 14
                    }
                    Button {
                        objectName: "actorShowMore"
                        visible: !!content.person.longBiography
                        flat: true
                        padding: 0
                        onClicked: content.expanded = !content.expanded
                        contentItem: Text {
                            text: content.expanded ? S.showLess : S.showMore
                            color: content.accent
                            font.family: AppTextStyles.bodySmall.family
                            font.pixelSize: 12
                            font.bold: true
                        }
                        background: null
                    }
                }

                Column {
                    width: parent.width
                    spacing: 2
                    visible: (content.person.otherNames || "") !== ""
                    Text {
                        text: S.alsoKnownAs
                        color: AppColors.textSecondary
                        font.family: AppTextStyles.bodySmall.family
                        font.pixelSize: 12
                    }
                    Text {
                        objectName: "actorOtherNames"
                        horizontalAlignment: Text.AlignLeft
                        width: parent.width
                        text: content.person.otherNames || ""
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: AppColors.textPrimary
                        font.family: AppTextStyles.bodyMedium.family
                        font.pixelSize: 14
                    }
                }

                Row {
                    spacing: 8
                    topPadding: 12
                    MaterialIcon { anchors.verticalCenter: parent.verticalCenter; name: "movie"; size: 18; color: content.accent }
                    Text {
                        objectName: "actorFilmography"
                        anchors.verticalCenter: parent.verticalCenter
                        text: S.filmography + " (" + content.creditCount + ")"
                        color: AppColors.textPrimary
                        font.family: AppTextStyles.titleLarge.family
                        font.pixelSize: 20
                        font.weight: Font.DemiBold
                    }
                }

                Column {
                    objectName: "actorNoCredit"
                    width: parent.width
                    visible: content.creditCount === 0
                    spacing: 8
                    topPadding: 16
                    MaterialIcon { anchors.horizontalCenter: parent.horizontalCenter; name: "movie_filter"; size: 48; color: AppColors.textSecondary }
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: S.noCreditFound
                        color: AppColors.textSecondary
                        font.family: AppTextStyles.bodyMedium.family
                        font.pixelSize: 16
                    }
                }

                Grid {
                    id: grid
                    objectName: "actorCredits"
                    readonly property int columnCount: Math.max(1, Math.ceil((width + 12) / (160 + 12)))
                    readonly property real cellWidth: (width - (columnCount - 1) * 12) / columnCount
                    width: parent.width
                    columns: columnCount
                    spacing: 12
                    visible: content.creditCount > 0
                    Repeater {
                        model: content.controller ? content.controller.credits : null
                        CreditCard {
                            width: grid.cellWidth
                            height: grid.cellWidth / 0.48
                            accent: content.accent
                            violet: content.violet
                        }
                    }
                }
            }
        }
    }

    ToolButton {
        objectName: "actorBack"
        x: 4
        y: 8
        contentItem: MaterialIcon { name: LayoutMirroring.enabled ? "arrow_forward" : "arrow_back"; color: AppColors.textPrimary }
        background: Rectangle { radius: 20; color: AppColors.withAlpha(AppColors.background, 0.5) }
        onClicked: AppRouter.pop()
    }
}
