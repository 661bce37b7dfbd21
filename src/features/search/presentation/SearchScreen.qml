// Not `pragma ComponentBehavior: Bound`: Qt 6.4 refuses bound Loader components and ListView headers, both used here.
// Unbound, qmllint cannot tell that the components' and delegates' use of this file's ids is sound, so its
// unqualified-access check is off around them (marked below).
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import Korvalune

// The global search: channels, movies and series found as the user types, the five last searches, and a
// few hidden words with effects of their own.
Rectangle {
    id: screen
    objectName: "searchScreen"
    color: AppColors.background

    property alias controller: controller
    property alias queryField: queryField
    property alias results: resultList

    SearchScreenController {
        id: controller
        onRainbowRequested: RainbowOverlay.show(screen)
        onTvStaticRequested: TvStaticOverlay.show(screen)
        onFieldClearRequested: queryField.text = ""
        // A result opens at the start of its list. Its rows are laid out before the note on left-out matches
        // takes its height, and a list keeps the place its first row had: the note would open cut at the top.
        // qmllint disable type
        onStateChanged: if (controller.status === LoadStatus.Success) Qt.callLater(screen.showResultsFromStart)
        // qmllint enable type
    }

    function showResultsFromStart() {
        resultList.forceLayout()
        resultList.contentY = resultList.originY - resultList.topMargin
    }

    function openRow(row) {
        const args = controller.playerArgs(row)
        if (args !== undefined && args !== null) {
            AppRouter.push("/player", args)
            return
        }
        const location = controller.location(row)
        if (location !== "") AppRouter.push(location)
    }

    // Typing starts at once: the query field takes the focus whenever the page shows, so no key
    // typed on arrival is lost.
    function focusQuery() { if (screen.visible) queryField.field.forceActiveFocus() }
    // Qt 6.4's linter takes Qt.callLater for a property that may not be a method.
    // qmllint disable type
    Component.onCompleted: Qt.callLater(focusQuery)
    onVisibleChanged: if (visible) Qt.callLater(focusQuery)
    // qmllint enable type

    function chooseRecent(text) {
        queryField.text = text
        queryField.field.cursorPosition = text.length
        controller.submit(text)
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.preferredHeight: 56
            Layout.leftMargin: AppRouter.canPop ? 4 : 16
            Layout.rightMargin: 4
            spacing: 4
            ToolButton {
                objectName: "searchBack"
                visible: AppRouter.canPop
                contentItem: MaterialIcon { name: LayoutMirroring.enabled ? "arrow_forward" : "arrow_back"; color: AppColors.textPrimary }
                onClicked: AppRouter.pop()
            }
            TvTextField {
                id: queryField
                objectName: "searchField"
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignVCenter
                focus: true
                placeholderText: S.typeAndPressEnter
                font: AppTextStyles.bodyMedium.font
                color: AppColors.textPrimary
                field.background: null
                field.placeholderTextColor: AppColors.textSecondary
                onTextChanged: controller.typed(text)
                onSubmitted: (text) => controller.submit(text)
            }
            ToolButton {
                objectName: "searchSubmit"
                contentItem: MaterialIcon { name: "search"; color: AppColors.textPrimary }
                ToolTip.visible: hovered || visualFocus
                ToolTip.text: S.search
                onClicked: controller.submit(queryField.text)
            }
            ToolButton {
                objectName: "searchClose"
                visible: queryField.text !== ""
                contentItem: MaterialIcon { name: "close"; color: AppColors.textPrimary }
                onClicked: {
                    queryField.text = ""
                    controller.closeSearch()
                }
            }
        }

        Item {
            id: body
            Layout.fillWidth: true
            Layout.fillHeight: true

            Loader {
                objectName: "glitchPage"
                anchors.fill: parent
                active: controller.glitchShown
                // qmllint disable unqualified
                sourceComponent: Glitch404Widget {
                    onDismiss: controller.dismissGlitch()
                }
                // qmllint enable unqualified
            }

            // Idle, with recent searches.
            Flickable {
                objectName: "recentSearches"
                visible: !controller.glitchShown && controller.status === LoadStatus.Initial && controller.recentSearches.length > 0
                anchors.fill: parent
                anchors.margins: 16
                contentHeight: recentColumn.implicitHeight
                clip: true
                boundsBehavior: Flickable.StopAtBounds

                Column {
                    id: recentColumn
                    width: parent.width
                    spacing: 8
                    RowLayout {
                        width: parent.width
                        spacing: 8
                        MaterialIcon { name: "history"; size: 18; color: AppColors.textSecondary }
                        Text {
                            horizontalAlignment: Text.AlignLeft
                            Layout.fillWidth: true
                            text: S.history
                            font: AppTextStyles.titleMedium.font
                            color: AppColors.textPrimary
                            elide: Text.ElideRight
                        }
                        Button {
                            id: clearButton
                            objectName: "recentClear"
                            flat: true
                            text: S.clear
                            contentItem: Text {
                                text: clearButton.text
                                font: AppTextStyles.bodySmall.font
                                color: "#4A9EFF"
                                horizontalAlignment: Text.AlignHCenter
                                verticalAlignment: Text.AlignVCenter
                            }
                            onClicked: controller.clearRecentSearches()
                        }
                    }
                    Flow {
                        width: parent.width
                        spacing: 8
                        Repeater {
                            model: controller.recentSearches
                            // qmllint disable unqualified
                            T.AbstractButton {
                                id: chip
                                required property string modelData
                                required property int index
                                objectName: "recentChip_" + index
                                implicitWidth: Math.min(chipLabel.implicitWidth + 28, recentColumn.width)
                                implicitHeight: 36
                                background: Rectangle {
                                    radius: 20
                                    color: chip.down ? AppColors.surfaceVariant : AppColors.surface
                                }
                                contentItem: Text {
                                    id: chipLabel
                                    text: chip.modelData
                                    textFormat: Text.PlainText
                                    font: AppTextStyles.bodyMedium.font
                                    color: AppColors.textPrimary
                                    elide: Text.ElideRight
                                    horizontalAlignment: Text.AlignHCenter
                                    verticalAlignment: Text.AlignVCenter
                                    leftPadding: 14
                                    rightPadding: 14
                                }
                                onClicked: screen.chooseRecent(modelData)
                            }
                            // qmllint enable unqualified
                        }
                    }
                }
            }

            // Idle, nothing searched before.
            Column {
                objectName: "searchPrompt"
                visible: !controller.glitchShown && controller.status === LoadStatus.Initial && controller.recentSearches.length === 0
                anchors.centerIn: parent
                width: parent.width - 48
                spacing: 16
                MaterialIcon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: "search"
                    size: 64
                    color: AppColors.textSecondary
                }
                Text {
                    width: parent.width
                    text: S.searchHint
                    font: AppTextStyles.bodyMedium.font
                    color: AppColors.textSecondary
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                }
            }

            ShimmerListLoader {
                objectName: "searchLoading"
                visible: !controller.glitchShown && controller.status === LoadStatus.Loading
                anchors.fill: parent
                anchors.margins: 16
                itemCount: 6
                itemHeight: 72
            }

            Text {
                objectName: "searchError"
                visible: !controller.glitchShown && controller.status === LoadStatus.Error
                anchors.centerIn: parent
                width: parent.width - 48
                text: controller.errorMessage
                textFormat: Text.PlainText
                font: AppTextStyles.bodyMedium.font
                color: "#FF5C5C"
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }

            Column {
                objectName: "noResults"
                visible: !controller.glitchShown && controller.status === LoadStatus.Success && controller.results.count === 0
                anchors.centerIn: parent
                width: parent.width - 48
                spacing: 0
                MaterialIcon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: "search_off"
                    size: 48
                    color: AppColors.textSecondary
                }
                Item { width: 1; height: 12 }
                Text {
                    width: parent.width
                    text: S.noResults
                    font: AppTextStyles.bodyMedium.font
                    color: AppColors.textPrimary
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                }
                Item { width: 1; height: 8 }
                Text {
                    objectName: "hiddenMatchesNoResults"
                    visible: controller.hiddenMatches > 0
                    width: parent.width
                    bottomPadding: 8
                    text: controller.hiddenMatchesCut ? S.searchHiddenMatchesMore(controller.hiddenMatches)
                                                        : S.searchHiddenMatches(controller.hiddenMatches)
                    textFormat: Text.PlainText
                    font: AppTextStyles.bodySmall.font
                    color: AppColors.textPrimary
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                }
                Text {
                    width: parent.width
                    text: "Essayez un autre terme ou parcourez par catégorie"
                    font: AppTextStyles.bodySmall.font
                    color: AppColors.textSecondary
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                }
            }

            ListView {
                id: resultList
                objectName: "searchResults"
                visible: !controller.glitchShown && controller.status === LoadStatus.Success && controller.results.count > 0
                anchors.fill: parent
                clip: true
                model: controller.results
                // Matches in hidden categories are left out: say so above the rest.
                // The note sizes its holder: a text whose height is bound to its own implicit height loops
                // while a wrapped text settles.
                // qmllint disable unqualified
                header: Item {
                    width: resultList.width
                    height: note.visible ? note.implicitHeight : 0
                    Text {
                        id: note
                        objectName: "hiddenMatchesNote"
                        horizontalAlignment: Text.AlignLeft
                        width: parent.width
                        visible: controller.hiddenMatches > 0
                        leftPadding: 16
                        rightPadding: 16
                        topPadding: 4
                        bottomPadding: 4
                        text: controller.hiddenMatchesCut ? S.searchHiddenMatchesMore(controller.hiddenMatches)
                                                            : S.searchHiddenMatches(controller.hiddenMatches)
                        textFormat: Text.PlainText
                        font: AppTextStyles.bodySmall.font
                        color: AppColors.textSecondary
                        wrapMode: Text.Wrap
                    }
                }
                // qmllint enable unqualified
                topMargin: 8
                bottomMargin: 8
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {}
                delegate: Item {
                    id: row
                    required property int index
                    required property bool isHeader
                    required property string kind
                    required property string title
                    required property string imageUrl
                    required property string subtitle
                    required property int sectionCount
                    width: ListView.view.width
                    height: isHeader ? 48 : 68

                    Text {
                        objectName: "sectionHeader_" + row.kind
                        horizontalAlignment: Text.AlignLeft
                        visible: row.isHeader
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.leftMargin: 16
                        anchors.rightMargin: 16
                        anchors.bottom: parent.bottom
                        anchors.bottomMargin: 8
                        text: !row.isHeader ? ""
                              : row.kind === "channel" ? S.channelsCount(row.sectionCount)
                              : row.kind === "vod" ? S.moviesCount(row.sectionCount)
                              : S.seriesCount(row.sectionCount)
                        font: AppTextStyles.titleMedium.font
                        color: AppColors.primary
                        elide: Text.ElideRight
                    }
                    SearchResultTile {
                        objectName: "result_" + row.index
                        visible: !row.isHeader
                        enabled: !row.isHeader
                        anchors.fill: parent
                        anchors.leftMargin: 8
                        anchors.rightMargin: 8
                        anchors.topMargin: 2
                        anchors.bottomMargin: 2
                        title: row.title
                        type: row.kind
                        imageUrl: row.imageUrl
                        subtitle: row.subtitle
                        // qmllint disable unqualified
                        onActivated: screen.openRow(row.index)
                        // qmllint enable unqualified
                    }
                }
            }
        }
    }
}
