import QtQuick
import QtQuick.Controls
import Korvalune

// One tab's grid of 2:3 cells, as many columns as the window allows, 10 px apart; or its empty view.
Item {
    id: grid

    property FavoritesGridModel model
    property string namePrefix
    property string emptyMessage
    property string emptyIcon: "favorite_border"
    property string emptyActionLabel
    property var emptyAction: null
    // Cells fill GridView.view.cellWidth x cellHeight and keep 5 px on each side (10 px between cells).
    property alias delegate: view.delegate
    readonly property alias view: view

    EmptyState {
        objectName: grid.namePrefix + "Empty"
        visible: grid.model && grid.model.count === 0
        anchors.fill: parent
        message: grid.emptyMessage
        icon: grid.emptyIcon
        actionLabel: grid.emptyActionLabel
        action: grid.emptyAction
    }

    GridView {
        id: view
        objectName: grid.namePrefix + "Grid"
        visible: grid.model && grid.model.count > 0
        anchors.fill: parent
        anchors.margins: 11
        clip: true
        model: grid.model
        readonly property int columns: Math.max(1, Responsive.posterGridColumns)
        cellWidth: Math.floor(width / columns)
        cellHeight: Math.floor((cellWidth - 10) * 1.5) + 10
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}
    }
}
