/*
 * Describes the home dashboard at one moment as a plain value, along with the event that asks for
 * it to be loaded. The constructor is private, so a state starts from one of the three factories,
 * which set the kind and just the fields that belong to it. Readers look at the kind first and
 * then at those fields.
 */
#pragma once

#include "core/catalogue/channel.h"
#include "core/catalogue/vod_item.h"
#include "core/recommendations/recommendation_section.h"

#include <QList>
#include <QString>

// Starts or restarts loading the home dashboard.
struct HomeStarted {
    bool operator==(const HomeStarted&) const = default;
};
using HomeEvent = HomeStarted;

// The home dashboard's state: loading, ready (what was watched, featured movies, recommendation rows and
// whether the profile is the demo's) or error. Lists are handed out read-only.
class HomeState {
public:
    enum class Kind { loading, ready, error };

    static HomeState loading() { return HomeState(Kind::loading); }
    // The lists are taken by value and moved into the state, so a caller that moves its own lists
    // in copies no elements.
    static HomeState ready(bool isDemoMode, QList<VodItem> continueWatching, QList<Channel> recentChannels,
                           QList<VodItem> featuredVod, QList<RecommendationSection> recommendations) {
        HomeState s(Kind::ready);
        s.isDemoMode_ = isDemoMode;
        s.continueWatching_ = std::move(continueWatching);
        s.recentChannels_ = std::move(recentChannels);
        s.featuredVod_ = std::move(featuredVod);
        s.recommendations_ = std::move(recommendations);
        return s;
    }
    static HomeState error(QString message) {
        HomeState s(Kind::error);
        s.message_ = std::move(message);
        return s;
    }

    Kind kind() const { return kind_; }
    bool isDemoMode() const { return isDemoMode_; }
    // The reference is valid only as long as this state; code that outlives it needs a copy of the
    // list.
    const QList<VodItem>& continueWatching() const { return continueWatching_; }
    const QList<Channel>& recentChannels() const { return recentChannels_; }
    const QList<VodItem>& featuredVod() const { return featuredVod_; }
    const QList<RecommendationSection>& recommendations() const { return recommendations_; }
    const QString& message() const { return message_; }

    // Compares all fields, the kind first: two ready states are equal only when their lists match
    // element by element.
    bool operator==(const HomeState&) const = default;
    QString toString() const;

private:
    explicit HomeState(Kind kind) : kind_(kind) {}
    Kind kind_;
    // This default and the empty lists are what the getters give for a loading or error state.
    bool isDemoMode_ = false;
    QList<VodItem> continueWatching_;
    QList<Channel> recentChannels_;
    QList<VodItem> featuredVod_;
    QList<RecommendationSection> recommendations_;
    QString message_;
};
