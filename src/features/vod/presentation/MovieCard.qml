import QtQuick
import Korvalune

// The poster card of a movie. The catalogue's `open` pushes the movie's detail page; on a page without a
// catalogue controller (favourites) the heart and the hold do nothing.
PosterCard {
    kindSuffix: ", film"
    placeholderIcon: "movie"
}
