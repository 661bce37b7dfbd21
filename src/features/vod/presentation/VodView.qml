pragma ComponentBehavior: Bound

import QtQuick
import Korvalune

// The movie catalogue's frame: its texts and its cards.
CatalogueView {
    id: vodView
    objectName: "vodView"
    title: S.navMovies
    searchHint: S.searchHint
    emptyText: S.noMovies
    loadingText: S.loadingMovies
    emptyIcon: "movie"
    cellDelegate: Component {
        PosterCell {
            id: cell
            MovieCard {
                anchors.fill: parent
                enabled: !cell.placeholder
                itemId: cell.itemId
                name: cell.name
                coverUrl: cell.coverUrl
                rating: cell.rating
                isFavorite: cell.isFavorite
                controller: vodView.controller
                onOpen: AppRouter.push(vodView.controller.detailRoute(cell.itemId))
            }
        }
    }
}
