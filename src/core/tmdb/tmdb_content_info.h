#pragma once

#include "core/tmdb/tmdb_cast_member.h"

#include <QList>

// What the detail screens keep about a title: TMDB's average on 10, its vote count and the cast in
// TMDB's billing order.
struct TmdbContentInfo {
    static constexpr int kTopCastSize = 15;

    double voteAverage = 0;
    qint64 voteCount = 0;
    QList<TmdbCastMember> cast;

    bool operator==(const TmdbContentInfo&) const = default;

    // The first fifteen of the cast (all of it when shorter).
    QList<TmdbCastMember> topCast() const { return cast.mid(0, kTopCastSize); }
};
