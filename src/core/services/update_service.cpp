/*
 * A check first passes a time gate, then asks the account service, records when the answer came
 * and lets offerIn decide whether that answer is an offer. The gate's time and the dismissed
 * version are both read from the preferences store. Only the time is written here.
 */
#include "core/services/update_service.h"

#include "core/network/api_client.h"
#include "platform/clock.h"
#include "platform/preferences_store.h"

namespace {

const QString kLastCheck = QStringLiteral("update_last_check");
const QString kDismissed = QStringLiteral("update_dismissed_version");

// A missing key reads as undefined and an explicit JSON null as null; both count as not given.
bool absent(const QJsonValue& v) { return v.isUndefined() || v.isNull(); }

} // namespace

UpdateService::UpdateService(std::shared_ptr<ApiClient> api, std::shared_ptr<PreferencesStore> preferences,
                             std::shared_ptr<Clock> clock)
    : api_(std::move(api)), preferences_(std::move(preferences)), clock_(std::move(clock)) {}

std::optional<UpdateInfo> UpdateService::offerIn(const QJsonObject& answer, const std::optional<QString>& dismissed) {
    const QJsonValue available = answer.value(QStringLiteral("updateAvailable"));
    if (!available.isBool() || !available.toBool()) return std::nullopt;
    const QJsonValue latest = answer.value(QStringLiteral("latestVersion"));
    if (!absent(latest) && !latest.isString()) return std::nullopt;
    for (const char* key : {"downloadUrl", "releaseNotes", "minVersion"}) {
        const QJsonValue v = answer.value(QLatin1String(key));
        if (!absent(v) && !v.isString()) return std::nullopt;
    }
    const QJsonValue force = answer.value(QStringLiteral("forceUpdate"));
    if (!absent(force) && !force.isBool()) return std::nullopt;
    UpdateInfo info{latest.toString(), force.toBool(false)};
    // Only the exact dismissed version is held back: with 1.2.0 dismissed, 1.2.1 is still offered,
    // and a forced 1.2.0 is too.
    if (!info.forceUpdate && dismissed && *dismissed == info.latestVersion) return std::nullopt;
    return info;
}

QCoro::Task<std::optional<UpdateInfo>> UpdateService::checkForUpdate() {
    const qint64 last = preferences_->getInt64(kLastCheck).value_or(0);
    // The interval is 14,400,000 ms, so a check 10,000,000 ms after the last one ends here. A
    // stored time in the future gives a negative difference and ends here too.
    if (clock_->nowMs() - last < kCheckIntervalMs) co_return std::nullopt;
    QJsonObject answer;
    try {
        answer = co_await api_->checkUpdate();
    } catch (...) { co_return std::nullopt; }
    // Written only once an answer has come, so a failed request leaves the gate open for the next
    // call. An answer without an offer closes it as well.
    preferences_->setInt64(kLastCheck, clock_->nowMs());
    co_return offerIn(answer, preferences_->getString(kDismissed));
}
