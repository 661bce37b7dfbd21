/*
 * Writes a search state as one line of debug text, showing just the fields that belong to its
 * kind. The single stored text is printed as the message of an error and as the query of a
 * success.
 */
#include "features/search/presentation/search_state.h"

#include "core/utils/debug_text.h"

#include <QStringList>

namespace {

using DebugText::listText;

} // namespace

QString SearchState::toString() const {
    switch (kind_) {
    case Kind::idle: return QStringLiteral("SearchState.idle()");
    case Kind::loading: return QStringLiteral("SearchState.loading()");
    case Kind::error: return QStringLiteral("SearchState.error(message: ") + text_ + QLatin1Char(')');
    case Kind::success:
        // The hidden-match parts appear only when set: 3 hidden matches add ", hiddenMatches: 3",
        // while 0 adds nothing.
        return QStringLiteral("SearchState.success(query: ") + text_ + QStringLiteral(", channels: ") +
               listText(channels_) + QStringLiteral(", vodItems: ") + listText(vodItems_) +
               QStringLiteral(", series: ") + listText(series_) +
               (hiddenMatches_ > 0 ? QStringLiteral(", hiddenMatches: ") + QString::number(hiddenMatches_)
                                   : QString()) +
               (hiddenMatchesCut_ ? QStringLiteral(", hiddenMatchesCut: true") : QString()) + QLatin1Char(')');
    }
    return {};
}
