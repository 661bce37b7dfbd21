/*
 * Renders a favourites state as one line of text, with the kind first and, for a success, its
 * fields in the order the struct declares them.
 */
#include "features/favorites/presentation/favorites_state.h"

#include "core/utils/debug_text.h"

#include <QStringList>

namespace {

using DebugText::listText;

QString ratedText(const QList<RatedContent>& items) {
    QStringList parts;
    // A rating without a cover prints the word null in its place, and an empty list comes out as
    // [].
    for (const RatedContent& r : items)
        parts << QStringLiteral("RatedContent(id: %1, name: %2, type: %3, rating: %4, coverUrl: %5, categoryId: %6)")
                     .arg(r.id, r.name, r.type)
                     .arg(r.rating)
                     .arg(r.coverUrl.value_or(QStringLiteral("null")), r.categoryId);
    return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
}

} // namespace

QString FavoritesState::toString() const {
    switch (kind_) {
    case Kind::loading: return QStringLiteral("FavoritesState.loading()");
    case Kind::error: return QStringLiteral("FavoritesState.error(message: ") + message_ + QLatin1Char(')');
    case Kind::success:
        return QStringLiteral("FavoritesState.success(channels: ") + listText(success_.channels) +
               QStringLiteral(", vodItems: ") + listText(success_.vodItems) + QStringLiteral(", series: ") +
               listText(success_.series) + QStringLiteral(", selectedTab: ") + QString::number(success_.selectedTab) +
               QStringLiteral(", ratedContents: ") + ratedText(success_.ratedContents) + QLatin1Char(')');
    }
    // Reached only if kind_ holds none of the three enumerators. The switch has no default, so a
    // compiler can warn when a new kind is left out here.
    return {};
}
