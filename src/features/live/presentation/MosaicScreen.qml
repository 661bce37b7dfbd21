// Not `pragma ComponentBehavior: Bound`: Qt 6.4 refuses a bound component in a Loader, which shows each state.
// Unbound, qmllint cannot tell that the components' use of this file's ids is sound, so its unqualified-access
// check is off around them (marked below).
import QtQuick
import QtQuick.Controls
import Korvalune

// The mosaic: the first category's channels as a grid of logos with their flag and health, narrowed
// by a name filter; a tile starts the channel. It runs a live controller of its own.
Rectangle {
    id: screen
    objectName: "mosaicScreen"
    color: AppColors.background

    readonly property alias controller: mosaic
    property bool isSearching: false
    readonly property Item grid: body.item && body.item.objectName === "mosaicGrid" ? body.item as Item : null

    function openChannel(row) {
        const args = mosaic.open(row)
        if (args !== undefined) AppRouter.push("/player", args)
    }
    function closeSearch() {
        searchField.text = ""
        mosaic.filterText = ""
        isSearching = false
    }

    MosaicController {
        id: mosaic
        windowWidth: Responsive.windowWidth
    }

    Rectangle {
        id: bar
        width: parent.width
        height: 56
        color: AppColors.surface
        LiveIconButton {
            id: backButton
            objectName: "mosaicBack"
            anchors.left: parent.left
            anchors.leftMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            iconName: LayoutMirroring.enabled ? "arrow_forward" : "arrow_back"
            onClicked: screen.isSearching ? screen.closeSearch() : AppRouter.pop()
        }
        Text {
            horizontalAlignment: Text.AlignLeft
            visible: !screen.isSearching
            anchors.left: backButton.right
            anchors.leftMargin: 8
            anchors.right: searchButton.left
            anchors.verticalCenter: parent.verticalCenter
            text: S.mosaicTooltip
            elide: Text.ElideRight
            color: AppColors.textPrimary
            font.family: AppTextStyles.titleLarge.family
            font.pixelSize: 20
            font.weight: Font.DemiBold
        }
        TvTextField {
            id: searchField
            objectName: "mosaicSearchField"
            visible: screen.isSearching
            anchors.left: backButton.right
            anchors.leftMargin: 8
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            placeholderText: S.searchChannel
            onEdited: (text) => mosaic.filterText = text
        }
        LiveIconButton {
            id: searchButton
            objectName: "mosaicSearch"
            visible: !screen.isSearching
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            iconName: "search"
            tooltip: "Rechercher"
            onClicked: {
                screen.isSearching = true
                searchField.forceActiveFocus()
            }
        }
    }

    Loader {
        id: body
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        sourceComponent: mosaic.status === LoadStatus.Loading ? shimmerComponent
                       : mosaic.status === LoadStatus.Error ? errorComponent
                       : mosaic.status === LoadStatus.Success ? (mosaic.channels.count > 0 ? gridComponent : emptyComponent)
                       : null
    }

    // qmllint disable unqualified
    Component {
        id: shimmerComponent
        GridView {
            objectName: "mosaicShimmer"
            interactive: false
            readonly property real pad: Responsive.gridPadding
            leftMargin: pad
            topMargin: pad
            cellWidth: Math.floor((width - 2 * pad) / mosaic.columns)
            cellHeight: cellWidth * 3 / 4
            model: 12
            delegate: Item {
                width: (GridView.view as GridView).cellWidth
                height: (GridView.view as GridView).cellHeight
                ShimmerBox {
                    anchors.fill: parent
                    anchors.margins: Responsive.gridSpacing / 2
                    boxWidth: width
                    boxHeight: height
                    radius: 10
                }
            }
        }
    }
    Component {
        id: errorComponent
        ErrorView {
            objectName: "mosaicError"
            message: mosaic.errorMessage
            retry: function () { mosaic.retry() }
        }
    }
    Component {
        id: emptyComponent
        EmptyState {
            objectName: "mosaicEmpty"
            message: S.noChannelsAvailable
            icon: "grid_view"
        }
    }
    Component {
        id: gridComponent
        GridView {
            id: grid
            objectName: "mosaicGrid"
            clip: true
            readonly property real pad: Responsive.gridPadding
            leftMargin: pad
            rightMargin: pad
            topMargin: pad
            bottomMargin: pad
            cellWidth: Math.floor((width - 2 * pad) / mosaic.columns)
            cellHeight: cellWidth * 3 / 4
            model: mosaic.channels
            cacheBuffer: 400
            ScrollBar.vertical: ScrollBar {}
            delegate: Item {
                id: cell
                required property int index
                required property string name
                required property string logoUrl
                required property string flag
                required property string health
                width: grid.cellWidth
                height: grid.cellHeight
                FocusableCard {
                    anchors.fill: parent
                    anchors.margins: Responsive.gridSpacing / 2
                    radius: 10
                    onActivated: screen.openChannel(cell.index)
                    Accessible.role: Accessible.Button
                    Accessible.name: cell.name
                    Rectangle {
                        anchors.fill: parent
                        radius: 10
                        color: AppColors.surface
                        clip: true
                        CachedImage {
                            anchors.centerIn: logoArea
                            width: Responsive.channelLogoSize
                            height: width
                            boxWidth: width
                            boxHeight: height
                            address: cell.logoUrl
                            fillMode: Image.PreserveAspectFit
                        }
                        Item {
                            id: logoArea
                            anchors.top: parent.top
                            anchors.left: parent.left
                            anchors.right: parent.right
                            anchors.bottom: nameBar.top
                        }
                        Rectangle {
                            id: nameBar
                            anchors.bottom: parent.bottom
                            width: parent.width
                            height: 26
                            radius: 10
                            color: Qt.rgba(0, 0, 0, 0.35)
                            Text {
                                anchors.fill: parent
                                anchors.leftMargin: 6
                                anchors.rightMargin: 6
                                horizontalAlignment: Text.AlignHCenter
                                verticalAlignment: Text.AlignVCenter
                                text: cell.name
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                color: "white"
                                font.family: AppTextStyles.bodySmall.family
                                font.pixelSize: 12
                            }
                        }
                        Rectangle {
                            objectName: "mosaicFlag"
                            visible: cell.flag !== ""
                            x: 6
                            y: 6
                            width: flagText.implicitWidth + 8
                            height: flagText.implicitHeight + 2
                            radius: 4
                            color: Qt.rgba(0, 0, 0, 0.6)
                            Text {
                                id: flagText
                                anchors.centerIn: parent
                                text: cell.flag
                                textFormat: Text.PlainText
                                font.pixelSize: 13
                            }
                        }
                        HealthDot {
                            objectName: "mosaicHealth"
                            visible: cell.health !== "unknown"
                            status: cell.health
                            anchors.top: parent.top
                            anchors.right: parent.right
                            anchors.margins: 8
                        }
                    }
                }
            }
        }
    }
    // qmllint enable unqualified
}
