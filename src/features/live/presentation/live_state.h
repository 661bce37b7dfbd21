#pragma once

#include "core/catalogue/category.h"
#include "core/catalogue/channel.h"
#include "core/services/stream_health_checker.h"
#include "shared/load_status.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

using HealthMap = QHash<QString, StreamHealthStatus>;

// The fields of a success state, in their order.
struct LiveSuccess {
    QList<Channel> channels;
    QList<Category> categories;
    std::optional<QString> selectedCategoryId;
    QString searchQuery;
    bool isRefreshing = false;
    // Nothing stored yet and the first refresh under way: the screen shows it loading, not empty.
    bool isFirstLoad = false;
    // How far that first load has come: bytes received of `loadTotal` (-1: no length sent), then rows
    // stored (-1 until the first are written).
    qint64 loadReceived = 0;
    qint64 loadTotal = -1;
    qint64 loadStored = -1;
    bool isScanning = false;
    int scanProgress = 0;
    int scanTotal = 0;
    HealthMap healthMap;
    bool sortByHealth = false;
    // What the last refresh failed on, in the user's words; the stored list above stays shown.
    QString refreshError;

    bool operator==(const LiveSuccess&) const = default;
};

// The state of the live controller: an immutable value; copies are changed through `success()`'s copy.
class LiveState {
public:
    enum class Kind { initial, loading, success, error };

    static LiveState initial() { return LiveState(Kind::initial); }
    static LiveState loading() { return LiveState(Kind::loading); }
    static LiveState success(LiveSuccess fields) {
        LiveState s(Kind::success);
        s.success_ = std::move(fields);
        return s;
    }
    static LiveState error(QString message) {
        LiveState s(Kind::error);
        s.message_ = std::move(message);
        return s;
    }

    Kind kind() const { return kind_; }
    bool isSuccess() const { return kind_ == Kind::success; }
    // Only meaningful in a success state (empty fields otherwise).
    const LiveSuccess& fields() const { return success_; }
    const QString& message() const { return message_; }

    // Copy-with: the same success state with some fields changed.
    template <class Change>
    LiveState with(Change change) const {
        LiveSuccess copy = success_;
        change(copy);
        return success(std::move(copy));
    }

    bool operator==(const LiveState&) const = default;
    QString toString() const;

private:
    explicit LiveState(Kind kind) : kind_(kind) {}

    Kind kind_;
    LiveSuccess success_;
    QString message_;
};

// The status a screen shows the case by.
LoadStatus::Value loadStatus(LiveState::Kind kind);

// Order of the health sort: online first, offline last; a channel without a result counts as unknown.
int healthRank(StreamHealthStatus status);
