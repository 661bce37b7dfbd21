import QtQuick
import Korvalune

// The poster card of a series; `open` pushes the series' detail page.
PosterCard {
    kindSuffix: ", série"
    placeholderIcon: "live_tv"
}
