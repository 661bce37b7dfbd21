import QtQuick
import QtQuick.Controls
import Korvalune

// The live page: its title bar (the eight actions, or the search field in search mode), a thin
// progress line while loading or refreshing, and the body of the controller's state.
Rectangle {
    id: view
    property var controller
    readonly property alias searchField: searchField
    readonly property Item content: body.item as LiveContent
    signal openChannel(int row)
    signal openMultiScreen()
    signal openMosaic()
    signal openGuide()
    signal openOrganiser()

    color: AppColors.background

    Rectangle {
        id: bar
        objectName: "liveAppBar"
        width: parent.width
        height: 56
        color: AppColors.surface

        Row {
            id: normalBar
            visible: !view.controller.isSearching
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 8
            spacing: 0
            Text {
                id: title
                horizontalAlignment: Text.AlignLeft
                width: Math.max(0, parent.width - actions.width)
                height: parent.height
                verticalAlignment: Text.AlignVCenter
                text: S.navLive
                elide: Text.ElideRight
                color: AppColors.textPrimary
                font.family: AppTextStyles.titleLarge.family
                font.pixelSize: 20
                font.weight: Font.DemiBold
            }
            Row {
                id: actions
                anchors.verticalCenter: parent.verticalCenter
                ScanButton { controller: view.controller }
                HealthSortButton { controller: view.controller }
                LiveIconButton {
                    objectName: "multiScreenButton"
                    iconName: "grid_view"
                    tooltip: S.multiScreen
                    onClicked: view.openMultiScreen()
                }
                LiveIconButton {
                    objectName: "mosaicButton"
                    iconName: "view_comfy"
                    tooltip: S.mosaicTooltip
                    onClicked: view.openMosaic()
                }
                LiveIconButton {
                    objectName: "guideButton"
                    iconName: "calendar_month"
                    tooltip: S.epgProgramGuide
                    onClicked: view.openGuide()
                }
                LiveIconButton {
                    objectName: "organiseButton"
                    iconName: "sort"
                    tooltip: S.organizeTooltip
                    onClicked: view.openOrganiser()
                }
                LiveIconButton {
                    objectName: "searchButton"
                    iconName: "search"
                    tooltip: S.searchTooltip
                    onClicked: {
                        view.controller.isSearching = true
                        searchField.forceActiveFocus()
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

        Row {
            visible: view.controller.isSearching
            anchors.fill: parent
            anchors.leftMargin: 4
            anchors.rightMargin: 16
            spacing: 4
            LiveIconButton {
                objectName: "searchBack"
                anchors.verticalCenter: parent.verticalCenter
                iconName: LayoutMirroring.enabled ? "arrow_forward" : "arrow_back"
                onClicked: {
                    searchField.text = ""
                    view.controller.closeSearch()
                }
            }
            TvTextField {
                id: searchField
                objectName: "liveSearchField"
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 48
                placeholderText: S.searchChannel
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
        sourceComponent: view.controller.status === LoadStatus.Success && view.framed ? contentComponent
                       : view.controller.status === LoadStatus.Error ? errorComponent
                       : shimmerComponent
    }

    // The list's first tiles take longer to make than a frame: the page is drawn first, with its loading
    // rows, and its channels a frame later, so the click that opened it is answered at once. An animation
    // rather than a timer: it waits for the frames that draw the page, as a picture of the page does.
    property bool framed: false
    SequentialAnimation {
        running: true
        PauseAnimation { duration: 50 }
        PropertyAction { target: view; property: "framed"; value: true }
    }

    Component {
        id: shimmerComponent
        ShimmerChannelList { objectName: "liveShimmer" }
    }
    // Not bound (Qt 6.4's Loader refuses a bound file's components), so qmllint cannot tell these ids resolve.
    // qmllint disable unqualified
    Component {
        id: errorComponent
        ErrorView {
            objectName: "liveError"
            message: view.controller.errorMessage
            retry: function () { view.controller.retry() }
        }
    }
    Component {
        id: contentComponent
        LiveContent {
            objectName: "liveContent"
            controller: view.controller
            onOpenChannel: (row) => view.openChannel(row)
        }
    }
    // qmllint enable unqualified
}
