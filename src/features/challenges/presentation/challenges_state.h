#pragma once

#include "core/gamification/challenge.h"

#include <QList>
#include <QString>

#include <variant>

// (Re)starts the controller: the day's and the week's challenges are made when missing, then followed.
struct ChallengesStarted {
    bool operator==(const ChallengesStarted&) const = default;
};
// Claims the reward of a completed challenge.
struct ChallengesClaimReward {
    qint64 challengeId = 0;
    bool operator==(const ChallengesClaimReward&) const = default;
};
using ChallengesEvent = std::variant<ChallengesStarted, ChallengesClaimReward>;
QString toString(const ChallengesEvent& event);

// The challenges screen's state: a loaded one carries the active dailies and weeklies, oldest first.
class ChallengesState {
public:
    enum class Kind { initial, loading, loaded, error };

    static ChallengesState initial() { return ChallengesState(Kind::initial); }
    static ChallengesState loading() { return ChallengesState(Kind::loading); }
    static ChallengesState loaded(QList<Challenge> dailies, QList<Challenge> weeklies) {
        ChallengesState s(Kind::loaded);
        s.dailies_ = std::move(dailies);
        s.weeklies_ = std::move(weeklies);
        return s;
    }
    static ChallengesState error(QString message) {
        ChallengesState s(Kind::error);
        s.message_ = std::move(message);
        return s;
    }

    Kind kind() const { return kind_; }
    const QList<Challenge>& dailies() const { return dailies_; }
    const QList<Challenge>& weeklies() const { return weeklies_; }
    const QString& message() const { return message_; }

    bool operator==(const ChallengesState&) const = default;
    QString toString() const;

private:
    explicit ChallengesState(Kind kind) : kind_(kind) {}
    Kind kind_;
    QList<Challenge> dailies_;
    QList<Challenge> weeklies_;
    QString message_;
};
