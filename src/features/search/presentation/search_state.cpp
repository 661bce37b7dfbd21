#include "features/search/presentation/search_state.h"

#include <QStringList>

namespace {

template <class T>
QString listText(const QList<T>& items) {
    QStringList parts;
    for (const auto& item : items) parts << item.toString();
    return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
}

} // namespace

QString SearchState::toString() const {
    switch (kind_) {
    case Kind::idle: return QStringLiteral("SearchState.idle()");
    case Kind::loading: return QStringLiteral("SearchState.loading()");
    case Kind::error: return QStringLiteral("SearchState.error(message: ") + text_ + QLatin1Char(')');
    case Kind::success:
        return QStringLiteral("SearchState.success(query: ") + text_ + QStringLiteral(", channels: ") +
               listText(channels_) + QStringLiteral(", vodItems: ") + listText(vodItems_) +
               QStringLiteral(", series: ") + listText(series_) + QLatin1Char(')');
    }
    return {};
}
