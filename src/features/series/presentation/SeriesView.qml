pragma ComponentBehavior: Bound

import QtQuick
import Korvalune

// The series catalogue's frame: its texts and its cards.
CatalogueView {
    id: seriesView
    objectName: "seriesView"
    title: S.navSeries
    searchHint: S.searchSeries
    emptyText: S.noSeriesSync
    loadingText: S.loadingSeries
    emptyIcon: "live_tv"
    cellDelegate: Component {
        PosterCell {
            id: cell
            SeriesCard {
                anchors.fill: parent
                enabled: !cell.placeholder
                itemId: cell.itemId
                name: cell.name
                coverUrl: cell.coverUrl
                rating: cell.rating
                isFavorite: cell.isFavorite
                controller: seriesView.controller
                onOpen: AppRouter.push(seriesView.controller.detailRoute(cell.itemId))
            }
        }
    }
}
