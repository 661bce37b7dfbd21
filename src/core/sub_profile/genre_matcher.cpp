/*
 * Turns a viewer's chosen genre ids into catalogue category ids by looking for genre keywords
 * inside category names. The fixed table supplies the words, matchCategories gathers those of the
 * chosen genres and tests each name against them. Nothing is remembered between calls except the
 * table.
 */
#include "core/sub_profile/genre_matcher.h"

const std::vector<GenreMatcher::Genre>& GenreMatcher::genres() {
    // Built on the first call and shared afterwards, so the returned reference stays valid.
    static const std::vector<Genre> table = {
        {"action", {"action", "aventure", "adventure"}},
        {"comedy", {"comedi", "comedy", "humour", "humor"}},
        {"drama", {"dram", "drama"}},
        {"horror", {"horreur", "horror", "epouvante"}},
        {"romance", {"romance", "romantique", "romantic", "amour", "love"}},
        {"scifi", {"sci-fi", "science fiction", "sf", "fantastique", "fantasy"}},
        {"documentary", {"documentaire", "documentary", "docu"}},
        {"animation", {"animation", "anim", "dessin", "cartoon"}},
        {"thriller", {"thriller", "suspense", "policier", "crime", "criminal"}},
        {"sport", {"sport", "football", "soccer", "boxing", "ufc", "fight"}},
        {"kids", {"enfant", "kids", "children", "family", "famille", "jeunesse"}},
        {"music", {"musique", "music", "concert", "clip"}},
        {"war", {"guerre", "war", "militaire", "military"}},
        {"western", {"western"}},
        {"history", {"histoire", "history", "historique", "historical"}},
        {"cooking", {"cuisine", "cooking", "food", "chef", "recette"}},
    };
    return table;
}

QStringList GenreMatcher::matchCategories(const QStringList& preferences,
                                          const QList<QPair<QString, QString>>& categories) {
    if (preferences.isEmpty() || categories.isEmpty()) return {};
    QStringList keywords;
    for (const auto& preference : preferences)
        for (const auto& genre : genres())
            if (genre.id == preference) keywords += genre.keywords;
    // Reached when no preference equals a table id; an unknown id adds no keywords and is
    // otherwise ignored.
    if (keywords.isEmpty()) return {};
    QStringList result;
    for (const auto& [id, name] : categories) {
        const QString lower = name.toLower();
        for (const auto& keyword : keywords) {
            // A keyword may sit anywhere in the name: "Films Action HD" becomes "films action hd"
            // and matches "action".
            if (lower.contains(keyword)) {
                result << id;
                // One hit is enough; going on would list the id again for a second keyword.
                break;
            }
        }
    }
    return result;
}
