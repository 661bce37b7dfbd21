/*
 * Builds the list of genres on offer and keeps the user's ordered choice. The list comes from the
 * matcher, dressed with a label and an icon, and is built once for all pickers. Choices enter
 * through setInitialGenres or toggle, both of which announce the change, and confirm reports a
 * non-empty choice as an achievement.
 */
#include "features/sub_profiles/presentation/genre_picker_controller.h"

#include "core/gamification/achievement_tracker.h"
#include "core/sub_profile/genre_matcher.h"

#include <QHash>

const std::vector<GenrePickerController::Choice>& GenrePickerController::choices() {
    // Ids and order are the matcher's, so a chosen genre always has keywords to match with.
    static const std::vector<Choice> list = [] {
        // Only the look of each genre is looked up here; the order of these entries has no effect
        // on the display.
        const QHash<QString, QPair<QString, QString>> looks = {
            {"action", {"Action", "local_fire_department"}},
            {"comedy", {"Comedie", "sentiment_very_satisfied"}},
            {"drama", {"Drame", "theater_comedy"}},
            {"horror", {"Horreur", "warning_amber"}},
            {"romance", {"Romance", "favorite"}},
            {"scifi", {"Sci-Fi", "rocket_launch"}},
            {"documentary", {"Documentaire", "menu_book"}},
            {"animation", {"Animation", "animation"}},
            {"thriller", {"Thriller", "psychology"}},
            {"sport", {"Sport", "sports_soccer"}},
            {"kids", {"Enfants", "child_care"}},
            {"music", {"Musique", "music_note"}},
            {"war", {"Guerre", "shield"}},
            {"western", {"Western", "landscape"}},
            {"history", {"Histoire", "account_balance"}},
            {"cooking", {"Cuisine", "restaurant"}},
        };
        std::vector<Choice> out;
        for (const auto& genre : GenreMatcher::genres()) {
            // A matcher genre without an entry above is still offered, with its id as label and a
            // generic icon.
            const auto look = looks.value(genre.id, {genre.id, QStringLiteral("category")});
            out.push_back({genre.id, look.first, look.second});
        }
        return out;
    }();
    return list;
}

void GenrePickerController::setInitialGenres(const QStringList& ids) {
    // Repeats are dropped while order is kept: drama, kids, drama becomes drama, kids. toggle
    // relies on this, because it removes a single occurrence and a repeated id would stay chosen.
    QStringList unique;
    for (const auto& id : ids)
        if (!unique.contains(id)) unique << id;
    // Order counts in this comparison, so the same ids in another order are a change.
    if (unique == chosen_) return;
    chosen_ = unique;
    emit chosenChanged();
}

QVariantList GenrePickerController::genres() const {
    QVariantList out;
    for (const auto& c : choices())
        out.append(QVariantMap{
            {QStringLiteral("id"), c.id}, {QStringLiteral("label"), c.label}, {QStringLiteral("icon"), c.icon}});
    return out;
}

void GenrePickerController::toggle(const QString& id) {
    // removeOne tells whether the id was there, so one call both tests and removes. An id taken
    // out and chosen again moves to the end.
    if (!chosen_.removeOne(id)) chosen_ << id;
    emit chosenChanged();
}

GenrePickerController::~GenrePickerController() = default;

void GenrePickerController::confirm() {
    // An empty choice reports nothing and does not even fetch the dependencies.
    if (chosen_.isEmpty()) return;
    if (!achievements_) setDependencies(wiredDependencies<GenrePickerController>());
    reportAchievementEvent(achievements_, QStringLiteral("set_genres"));
}
