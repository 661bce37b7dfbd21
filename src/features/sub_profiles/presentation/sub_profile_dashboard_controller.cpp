#include "features/sub_profiles/presentation/sub_profile_dashboard_controller.h"

#include "core/database/app_database.h"
#include "core/database/viewer_queries.h"
#include "core/di/service_locator.h"
#include "core/gamification/achievement_tracker.h"
#include "core/sub_profile/sub_profile_service.h"

#include <QLocale>

struct SubProfileDashboardController::Data {
    QList<SubProfileData> subProfiles;
    QMap<qint64, SubProfileStats> stats;
    QList<SubProfileHistoryData> history;
};

namespace {

QString iconFor(const QString& type) {
    if (type == QLatin1String("live")) return QStringLiteral("live_tv");
    if (type == QLatin1String("vod")) return QStringLiteral("movie");
    if (type == QLatin1String("series")) return QStringLiteral("tv");
    return QStringLiteral("play_arrow");
}

} // namespace

QString SubProfileDashboardController::formatDuration(qint64 seconds) {
    if (seconds < 60) return QString::number(seconds) + QLatin1Char('s');
    if (seconds < 3600) return QString::number(seconds / 60) + QStringLiteral("min");
    return QString::number(seconds / 3600) + QLatin1Char('h') +
           QStringLiteral("%1").arg((seconds % 3600) / 60, 2, 10, QLatin1Char('0'));
}

SubProfileDashboardController::SubProfileDashboardController(QObject* parent)
    : QObject(parent), data_(std::make_unique<Data>()) {}

SubProfileDashboardController::~SubProfileDashboardController() { *alive_ = false; }

void SubProfileDashboardController::setSources(std::shared_ptr<AppDatabase> database,
                                               std::shared_ptr<SubProfileService> service) {
    database_ = std::move(database);
    service_ = std::move(service);
}

void SubProfileDashboardController::componentComplete() {
    auto& locator = serviceLocator();
    if (!database_ && locator.isRegistered<AppDatabase>()) database_ = locator.get<AppDatabase>();
    if (!service_ && locator.isRegistered<SubProfileService>()) service_ = locator.get<SubProfileService>();
    if (!achievements_) achievements_ = achievementTrackerOf(locator);
    // Opening the family dashboard is an achievement.
    reportAchievementEvent(achievements_, QStringLiteral("dashboard_check"));
    load();
}

void SubProfileDashboardController::refresh() {
    loading_ = true;
    emit changed();
    load();
}

QCoro::Task<> SubProfileDashboardController::load() {
    auto alive = alive_;
    auto database = database_;
    const int generation = ++generation_;
    const auto& active = service_ ? service_->activeSubProfile() : std::nullopt;
    if (!active || !database) {
        loading_ = false;
        emit changed();
        co_return;
    }
    const qint64 profileId = active->profileId;
    try {
        Data next;
        next.subProfiles = co_await database->viewers().getSubProfiles(profileId);
        next.stats = co_await database->viewers().getStatsPerSubProfile(profileId);
        next.history = co_await database->viewers().getAllHistoryForProfile(profileId);
        // A refresh started meanwhile owns the screen.
        if (!*alive || generation != generation_) co_return;
        *data_ = std::move(next);
    } catch (...) {
        // The previous figures stay on screen.
        if (!*alive || generation != generation_) co_return;
    }
    loading_ = false;
    emit changed();
}

QString SubProfileDashboardController::familyTime() const {
    qint64 total = 0;
    for (const auto& s : data_->stats) total += s.totalSeconds;
    return formatDuration(total);
}

qint64 SubProfileDashboardController::familyCount() const {
    qint64 total = 0;
    for (const auto& s : data_->stats) total += s.itemCount;
    return total;
}

QVariantList SubProfileDashboardController::cards() const {
    QVariantList out;
    for (const auto& p : data_->subProfiles) {
        const SubProfileStats s = data_->stats.value(p.id);
        out.append(QVariantMap{{QStringLiteral("id"), p.id},
                               {QStringLiteral("name"), p.name},
                               {QStringLiteral("isChild"), p.isChild},
                               {QStringLiteral("time"), formatDuration(s.totalSeconds)},
                               {QStringLiteral("count"), s.itemCount}});
    }
    return out;
}

QVariantList SubProfileDashboardController::chips() const {
    QVariantList out;
    for (const auto& p : data_->subProfiles) {
        out.append(QVariantMap{{QStringLiteral("id"), p.id},
                               {QStringLiteral("label"), p.isChild ? p.name + QStringLiteral(" 👶") : p.name},
                               {QStringLiteral("selected"), p.id == filter_}});
    }
    return out;
}

void SubProfileDashboardController::setFilter(qint64 id) {
    if (id == filter_) return;
    filter_ = id;
    emit changed();
}

QString SubProfileDashboardController::nameOf(qint64 subProfileId) const {
    for (const auto& p : data_->subProfiles)
        if (p.id == subProfileId) return p.name;
    return QStringLiteral("?");
}

bool SubProfileDashboardController::isChildId(qint64 subProfileId) const {
    for (const auto& p : data_->subProfiles)
        if (p.id == subProfileId) return p.isChild;
    return false;
}

QString SubProfileDashboardController::filterName() const { return filter_ == kNoFilter ? QString() : nameOf(filter_); }

QVariantList SubProfileDashboardController::history() const {
    QVariantList out;
    const QLocale c = QLocale::c();
    for (const auto& h : data_->history) {
        if (filter_ != kNoFilter && h.subProfileId != filter_) continue;
        const QString cover = h.contentCover.value_or(QString());
        out.append(QVariantMap{
            {QStringLiteral("title"), h.contentName.isEmpty() ? h.contentId : h.contentName},
            {QStringLiteral("cover"), cover},
            {QStringLiteral("icon"), iconFor(h.contentType)},
            {QStringLiteral("contentType"), h.contentType},
            {QStringLiteral("viewerName"), nameOf(h.subProfileId)},
            {QStringLiteral("isChild"), isChildId(h.subProfileId)},
            {QStringLiteral("when"), c.toString(h.lastWatched.toLocalTime(), QStringLiteral("dd/MM 'à' HH:mm"))},
            {QStringLiteral("duration"),
             h.totalWatchedSeconds > 0 ? formatDuration(h.totalWatchedSeconds) : QString()}});
    }
    return out;
}
