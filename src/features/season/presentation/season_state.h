/*
 * Defines what passes between the season screen and its bloc: events go in as a variant, and
 * states come out as values made by named factories. Each factory fills only the fields of its own
 * kind and leaves the others at their defaults, so a reader must check kind() before relying on
 * season(), progress() or message().
 */
#pragma once

#include "core/gamification/season.h"
#include "core/gamification/season_progress.h"

#include <QString>

#include <variant>

// (Re)starts the controller: the progress is read again.
struct SeasonStarted {
    bool operator==(const SeasonStarted&) const = default;
};
// Claims a reached tier's reward.
struct SeasonClaimTier {
    int tier = 0;
    bool operator==(const SeasonClaimTier&) const = default;
};
using SeasonEvent = std::variant<SeasonStarted, SeasonClaimTier>;
QString toString(const SeasonEvent& event);

// The season screen's state: a loaded one carries the season and the user's progress in it.
class SeasonState {
public:
    enum class Kind { initial, loading, loaded, error };

    static SeasonState initial() { return SeasonState(Kind::initial); }
    static SeasonState loading() { return SeasonState(Kind::loading); }
    static SeasonState loaded(Season season, SeasonProgress progress) {
        SeasonState s(Kind::loaded);
        s.season_ = std::move(season);
        s.progress_ = std::move(progress);
        return s;
    }
    static SeasonState error(QString message) {
        SeasonState s(Kind::error);
        s.message_ = std::move(message);
        return s;
    }

    Kind kind() const { return kind_; }
    const Season& season() const { return season_; }
    const SeasonProgress& progress() const { return progress_; }
    const QString& message() const { return message_; }

    // Compares the kind and all the data: two errors with the same message are equal, while two
    // loaded states differ as soon as their progress does.
    bool operator==(const SeasonState&) const = default;
    QString toString() const;

private:
    explicit SeasonState(Kind kind) : kind_(kind) {}
    Kind kind_;
    Season season_;
    SeasonProgress progress_;
    QString message_;
};
