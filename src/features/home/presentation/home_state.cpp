/*
 * Builds the one-line debug text of a home state. The loading and error kinds are answered
 * straight from the switch; only a ready state goes on to turn its recommendation sections into
 * text and join them behind its other lists.
 */
#include "features/home/presentation/home_state.h"

#include "core/utils/debug_text.h"

#include <QStringList>

namespace {

using DebugText::listText;

QString sectionText(const RecommendationSection& section) {
    return QStringLiteral("RecommendationSection(title: ") + section.title + QStringLiteral(", emoji: ") +
           section.emoji + QStringLiteral(", movies: ") + listText(section.movies) + QStringLiteral(", series: ") +
           listText(section.series) + QLatin1Char(')');
}

} // namespace

QString HomeState::toString() const {
    switch (kind_) {
    case Kind::loading: return QStringLiteral("HomeState.loading()");
    case Kind::error: return QStringLiteral("HomeState.error(message: ") + message_ + QLatin1Char(')');
    case Kind::ready: break;
    }
    // Only the ready kind gets here, as the other two returned above. With no recommendations the
    // join gives an empty text, so the line ends in "recommendations: [])".
    QStringList sections;
    for (const auto& section : recommendations_) sections << sectionText(section);
    return QStringLiteral("HomeState.ready(isDemoMode: ") +
           (isDemoMode_ ? QStringLiteral("true") : QStringLiteral("false")) + QStringLiteral(", continueWatching: ") +
           listText(continueWatching_) + QStringLiteral(", recentChannels: ") + listText(recentChannels_) +
           QStringLiteral(", featuredVod: ") + listText(featuredVod_) + QStringLiteral(", recommendations: [") +
           sections.join(QStringLiteral(", ")) + QStringLiteral("])");
}
