#pragma once

#include "core/catalogue/hidden_categories.h"
#include "core/utils/shared_run.h"
#include "platform/preferences_store.h"

#include <QHash>
#include <QString>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

// The refreshes of one catalogue that are running, by profile and category. A refresh asked while one of the
// same profile runs that brings what it asks (the same category, or the whole list) waits for that one and
// shares its outcome: ⟳ pressed again and again during a long answer, or two screens starting at once, cost
// one request instead of one each.
class JoinedRefreshes {
public:
    explicit JoinedRefreshes(std::shared_ptr<PreferencesStore> preferences) : preferences_(std::move(preferences)) {}

    // `start(categoryId)` returns the refresh's QCoro::Task<>; it is called only when no running refresh
    // serves the call. An empty category id is the whole list.
    template <class Start>
    QCoro::Task<> run(std::optional<QString> categoryId, Start start) {
        if (categoryId && categoryId->isEmpty()) categoryId.reset();
        // The profile as the refresh itself reads it: another profile's refresh is another refresh.
        QHash<QString, SharedRun<void>>& ofProfile =
            running_[HiddenCategories::activeProfile(*preferences_).value_or(0)];
        const QString whole;
        SharedRun<void>& shared = ofProfile[ofProfile.value(whole).running() ? whole : categoryId.value_or(whole)];
        return shared.run([start = std::move(start), categoryId] { return start(categoryId); });
    }

private:
    std::shared_ptr<PreferencesStore> preferences_;
    // "" for the whole list.
    QHash<qint64, QHash<QString, SharedRun<void>>> running_;
};
