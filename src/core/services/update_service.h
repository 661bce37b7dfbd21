#pragma once

#include "core/services/background_services.h"
#include "core/services/update_info.h"

#include <QJsonObject>

#include <memory>
#include <optional>

class ApiClient;
class Clock;
class PreferencesStore;

// Asks the account service, at most once every 4 hours, whether a newer version exists.
class UpdateService final : public UpdateCheck {
public:
    static constexpr qint64 kCheckIntervalMs = 4LL * 60 * 60 * 1000;

    UpdateService(std::shared_ptr<ApiClient> api, std::shared_ptr<PreferencesStore> preferences,
                  std::shared_ptr<Clock> clock);

    // None when the last answered check is less than 4 hours old (or in the future after a clock change),
    // when nothing newer is offered, when the offer is the dismissed version and not forced, and on any failure.
    QCoro::Task<std::optional<UpdateInfo>> checkForUpdate() override;

    // The offer an answer holds, none when it offers nothing or a key holds a value of the wrong type.
    static std::optional<UpdateInfo> offerIn(const QJsonObject& answer, const std::optional<QString>& dismissed);

private:
    std::shared_ptr<ApiClient> api_;
    std::shared_ptr<PreferencesStore> preferences_;
    std::shared_ptr<Clock> clock_;
};
