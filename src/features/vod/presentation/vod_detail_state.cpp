/*
 * Writes a state as text; the error case leaves the switch for the final return, and success reads
 * the item that its factory always sets.
 */
#include "features/vod/presentation/vod_detail_state.h"

QString VodDetailState::toString() const {
    switch (kind_) {
    case Kind::initial: return QStringLiteral("VodDetailState.initial()");
    case Kind::loading: return QStringLiteral("VodDetailState.loading()");
    case Kind::success: return QStringLiteral("VodDetailState.success(item: ") + item_->toString() + QLatin1Char(')');
    case Kind::error: break;
    }
    return QStringLiteral("VodDetailState.error(message: ") + message_ + QLatin1Char(')');
}
