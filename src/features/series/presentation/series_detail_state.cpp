/*
 * Writes a detail state as text, with the content its kind carries.
 */
#include "features/series/presentation/series_detail_state.h"

QString SeriesDetailState::toString() const {
    switch (kind_) {
    case Kind::initial: return QStringLiteral("SeriesDetailState.initial()");
    case Kind::loading: return QStringLiteral("SeriesDetailState.loading()");
    case Kind::success:
        // The dereference relies on success() being the only maker of this kind: it always sets
        // series_.
        return QStringLiteral("SeriesDetailState.success(series: ") + series_->toString() +
               QStringLiteral(", episodes: ") + ::toString(episodes_) + QLatin1Char(')');
    case Kind::error: break;
    }
    return QStringLiteral("SeriesDetailState.error(message: ") + message_ + QLatin1Char(')');
}
