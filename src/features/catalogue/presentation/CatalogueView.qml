// Not `pragma ComponentBehavior: Bound`: Qt 6.4 refuses a bound component in a Loader, which shows each state.
// Unbound, qmllint cannot tell that the states' and the sort entries' use of this file's ids is sound, so its
// unqualified-access check is off around them (marked below).
import QtQuick
import QtQuick.Controls
import Korvalune

// The frame of a poster catalogue in every state: the top bar (title and actions, or the search field
// in search mode, with a thin progress line while loading or refreshing) and the body of the state:
// shimmer blocks while loading, the error view with a retry, or the loaded content.
Rectangle {
    id: view
    property var controller
    property string title
    property string searchHint
    property string emptyText
    property string emptyIcon
    property string loadingText
    property Component cellDelegate
    readonly property alias searchField: searchField
    readonly property Item content: body.item as CatalogueContent

    color: AppColors.background

    function closeSearch() {
        searchField.text = ""
        view.controller.closeSearch()
    }

    // Escape or Back leaves search mode before it leaves the screen.
    SubProfileBackHandler {
        enabled: view.controller.isSearching
        onBackRequested: view.closeSearch()
    }

    Rectangle {
        id: bar
        objectName: "catalogueAppBar"
        width: parent.width
        height: 56
        color: AppColors.surface

        Item {
            visible: !view.controller.isSearching
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 8
            Text {
                objectName: "catalogueTitle"
                horizontalAlignment: Text.AlignLeft
                anchors.left: parent.left
                anchors.right: actions.left
                anchors.rightMargin: 8
                height: parent.height
                verticalAlignment: Text.AlignVCenter
                text: view.title
                elide: Text.ElideRight
                color: AppColors.textPrimary
                font.family: AppTextStyles.titleLarge.family
                font.pixelSize: 20
                font.weight: Font.DemiBold
            }
            Row {
                id: actions
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                LiveIconButton {
                    objectName: "searchButton"
                    iconName: "search"
                    tooltip: S.search
                    onClicked: {
                        view.controller.isSearching = true
                        searchField.forceActiveFocus()
                    }
                }
                LiveIconButton {
                    objectName: "gridSizeButton"
                    iconName: view.controller.gridIcon
                    tooltip: view.controller.gridTooltip
                    onClicked: view.controller.cycleGridSize()
                }
                LiveIconButton {
                    id: sortButton
                    objectName: "sortButton"
                    iconName: "sort"
                    tooltip: S.sort
                    menuOpen: sortMenu.visible
                    onClicked: sortMenu.open()
                    Menu {
                        id: sortMenu
                        objectName: "sortMenu"
                        y: sortButton.height
                        // qmllint disable unqualified
                        Repeater {
                            model: view.controller.sortLabels
                            MenuItem {
                                id: sortEntry
                                required property int index
                                required property string modelData
                                objectName: "sortEntry" + index
                                height: 48
                                focusPolicy: Qt.StrongFocus
                                text: modelData
                                icon.name: ""
                                leftPadding: 16
                                contentItem: Row {
                                    spacing: 8
                                    MaterialIcon {
                                        anchors.verticalCenter: parent.verticalCenter
                                        name: "check"
                                        size: 16
                                        color: AppColors.primary
                                        opacity: view.controller.sortMode === sortEntry.index ? 1 : 0
                                    }
                                    Text {
                                        anchors.verticalCenter: parent.verticalCenter
                                        text: sortEntry.modelData
                                        color: AppColors.textPrimary
                                        font: AppTextStyles.bodyMedium.font
                                    }
                                }
                                onTriggered: view.controller.sortMode = index
                            }
                        }
                        // qmllint enable unqualified
                    }
                }
                LiveIconButton {
                    objectName: "refreshButton"
                    iconName: "refresh"
                    tooltip: S.refresh
                    onClicked: view.controller.refresh()
                }
            }
        }

        Item {
            visible: view.controller.isSearching
            anchors.fill: parent
            anchors.leftMargin: 4
            anchors.rightMargin: 16
            LiveIconButton {
                id: searchBack
                objectName: "searchBack"
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                iconName: LayoutMirroring.enabled ? "arrow_forward" : "arrow_back"
                onClicked: view.closeSearch()
            }
            TvTextField {
                id: searchField
                objectName: "catalogueSearchField"
                anchors.left: searchBack.right
                anchors.leftMargin: 4
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                placeholderText: view.searchHint
                onEdited: (text) => view.controller.search(text)
            }
        }

        ProgressBar {
            objectName: "loadingProgress"
            anchors.bottom: parent.bottom
            width: parent.width
            height: 3
            indeterminate: true
            visible: view.controller.status === LoadStatus.Loading
                     || (view.controller.status === LoadStatus.Success && view.controller.isRefreshing)
        }
    }

    Loader {
        id: body
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        sourceComponent: view.controller.status === LoadStatus.Success ? contentComponent
                       : view.controller.status === LoadStatus.Error ? errorComponent
                       : shimmerComponent
    }

    // qmllint disable unqualified
    Component {
        id: shimmerComponent
        ShimmerGrid {
            objectName: "catalogueShimmer"
            controller: view.controller
        }
    }
    Component {
        id: errorComponent
        ErrorView {
            objectName: "catalogueError"
            message: view.controller.errorMessage
            retry: function () { view.controller.retry() }
        }
    }
    Component {
        id: contentComponent
        CatalogueContent {
            objectName: "catalogueContent"
            controller: view.controller
            emptyText: view.emptyText
            emptyIcon: view.emptyIcon
            loadingText: view.loadingText
            cellDelegate: view.cellDelegate
        }
    }
    // qmllint enable unqualified
}
