import QtQuick
import Korvalune

// One cell of a poster grid: the card it holds, or a shimmering block for the page being read.
Item {
    id: cell
    required property int index
    required property string itemId
    required property string name
    required property string coverUrl
    required property real rating
    required property bool isFavorite
    required property bool placeholder
    default property alias card: holder.data
    // The view is the catalogue's grid, whose gap and paging no named type declares to the linter.
    // qmllint disable type
    readonly property real gap: GridView.view ? GridView.view.gap : 12
    readonly property bool loadingMore: GridView.view ? GridView.view.loadingMore : false
    // qmllint enable type

    width: GridView.view ? (GridView.view as GridView).cellWidth : 0
    height: GridView.view ? (GridView.view as GridView).cellHeight : 0

    ShimmerBox {
        objectName: "pageShimmer"
        visible: cell.placeholder
        anchors.fill: parent
        anchors.margins: cell.gap / 2
        boxWidth: width
        boxHeight: height
        radius: 8
        running: cell.loadingMore
    }
    Item {
        id: holder
        anchors.fill: parent
        anchors.margins: cell.gap / 2
        visible: !cell.placeholder
    }
}
