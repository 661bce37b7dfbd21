import QtQuick
import Korvalune

// Other sites' scores of a title (texts as OMDb words them, "N/A" for missing): IMDb, Rotten Tomatoes,
// Metacritic and an Oscar mention. Takes no space when no score is present.
Flow {
    id: bar

    property string imdbRating
    property string imdbVotes
    property string rottenTomatoes
    property string metacritic
    property string awards
    // Drawn the same either way.
    property bool compact: false
    readonly property alias model: ratings

    visible: ratings.hasAnyRating
    spacing: 8

    RatingBarModel {
        id: ratings
        imdbRating: bar.imdbRating
        imdbVotes: bar.imdbVotes
        rottenTomatoes: bar.rottenTomatoes
        metacritic: bar.metacritic
        awards: bar.awards
    }

    RatingChip {
        objectName: "imdbChip"
        visible: ratings.hasImdb
        brandText: "IMDb"
        chipColor: "#F5C518"
        value: ratings.imdbRating + "/10"
        subText: ratings.imdbVotes
    }
    RatingChip {
        objectName: "rottenChip"
        visible: ratings.hasRottenTomatoes
        iconName: ratings.rottenFresh ? "thumb_up" : "thumb_down"
        chipColor: ratings.rottenFresh ? "#FA320A" : "#6AC045"
        value: ratings.rottenTomatoes
        subText: ratings.rottenVerdict
    }
    MetacriticChip {
        objectName: "metacriticChip"
        visible: ratings.hasMetacritic
        score: ratings.metacriticScore
        scoreColor: ratings.metacriticColor
    }
    AwardBadge {
        objectName: "awardBadge"
        visible: ratings.awardText !== ""
        text: ratings.awardText
    }
}
