/*
 * Loads viewers, totals and history for the active sub-profile's provider profile and shapes them
 * into display rows. The three reads gather in a local Data that replaces the shown one only when
 * all have succeeded. fillRows then derives the three list models from that data and the current
 * filter, and changed() tells QML to reread the plain properties. Changing the filter reuses the
 * loaded data without a new read. A generation number makes sure that only the latest load may
 * touch the screen.
 */
#include "features/sub_profiles/presentation/sub_profile_dashboard_controller.h"

#include "core/gamification/achievement_tracker.h"
#include "core/sub_profile/sub_profile_service.h"
#include "features/sub_profiles/domain/family_activity_repository.h"

#include <QLocale>

// One complete set of results, always replaced as a whole, so that names, totals and history come
// from the same load.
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
    // An unknown content type still gets a row, with a generic play icon.
    return QStringLiteral("play_arrow");
}

} // namespace

// Parts are cut, not rounded: 119 gives 1min, and 3720 gives 1h02, where the minutes are padded to
// two digits.
QString SubProfileDashboardController::formatDuration(qint64 seconds) {
    if (seconds < 60) return QString::number(seconds) + QLatin1Char('s');
    if (seconds < 3600) return QString::number(seconds / 60) + QStringLiteral("min");
    return QString::number(seconds / 3600) + QLatin1Char('h') +
           QStringLiteral("%1").arg((seconds % 3600) / 60, 2, 10, QLatin1Char('0'));
}

SubProfileDashboardController::SubProfileDashboardController(QObject* parent)
    : QObject(parent), data_(std::make_unique<Data>()) {}

SubProfileDashboardController::~SubProfileDashboardController() { *alive_ = false; }

void SubProfileDashboardController::setDependencies(Dependencies dependencies) {
    activity_ = std::move(dependencies.activity);
    service_ = std::move(dependencies.service);
    achievements_ = std::move(dependencies.achievements);
    wired_ = true;
}

void SubProfileDashboardController::componentComplete() {
    // Dependencies set earlier win, even if some of their pointers are null, because wired_
    // records the call and not the content.
    if (!wired_) setDependencies(wiredDependencies<SubProfileDashboardController>());
    // Opening the family dashboard is an achievement.
    reportAchievementEvent(achievements_, QStringLiteral("dashboard_check"));
    load();
}

void SubProfileDashboardController::refresh() {
    // Loading is announced before the new read starts, while the old figures are still in place.
    loading_ = true;
    fillRows();
    emit changed();
    load();
}

QCoro::Task<> SubProfileDashboardController::load() {
    auto alive = alive_;
    auto activity = activity_;
    // Counted up before the early exit below, so an older load still waiting is discarded in that
    // case too.
    const int generation = ++generation_;
    const auto& active = service_ ? service_->activeSubProfile() : std::nullopt;
    if (!active || !activity) {
        loading_ = false;
        fillRows();
        emit changed();
        co_return;
    }
    // Copied before the first wait, so a change of active viewer midway cannot mix two provider
    // profiles in one load.
    const qint64 profileId = active->profileId;
    try {
        // Filled on the side: if the third read fails, the first two results are dropped with it
        // and data_ is untouched.
        Data next;
        next.subProfiles = co_await activity->getSubProfiles(profileId);
        next.stats = co_await activity->getStatsPerSubProfile(profileId);
        next.history = co_await activity->getAllHistoryForProfile(profileId);
        // A refresh started meanwhile owns the screen.
        if (!*alive || generation != generation_) co_return;
        *data_ = std::move(next);
    } catch (...) {
        // The previous figures stay on screen.
        if (!*alive || generation != generation_) co_return;
    }
    loading_ = false;
    fillRows();
    emit changed();
}

QString SubProfileDashboardController::familyTime() const {
    qint64 total = 0;
    // Raw seconds are summed before formatting. Two viewers with 90 seconds each show 1min on
    // their cards, yet 3min for the family.
    for (const auto& s : data_->stats) total += s.totalSeconds;
    return formatDuration(total);
}

qint64 SubProfileDashboardController::familyCount() const {
    qint64 total = 0;
    for (const auto& s : data_->stats) total += s.itemCount;
    return total;
}

void SubProfileDashboardController::setFilter(qint64 id) {
    // Choosing the current filter again does nothing; any other id is accepted, even one that no
    // loaded viewer has.
    if (id == filter_) return;
    filter_ = id;
    fillRows();
    emit changed();
}

QString SubProfileDashboardController::nameOf(qint64 subProfileId) const {
    for (const auto& p : data_->subProfiles)
        if (p.id == subProfileId) return p.name;
    // Covers history whose viewer is not among the loaded rows.
    return QStringLiteral("?");
}

bool SubProfileDashboardController::isChildId(qint64 subProfileId) const {
    for (const auto& p : data_->subProfiles)
        if (p.id == subProfileId) return p.isChild;
    return false;
}

QString SubProfileDashboardController::filterName() const { return filter_ == kNoFilter ? QString() : nameOf(filter_); }

void SubProfileDashboardController::fillRows() {
    QList<SubProfileCard> cards;
    QList<SubProfileChip> chips;
    for (const auto& p : data_->subProfiles) {
        // A viewer with no entry gets default-constructed statistics, so each one has a card even
        // before watching anything.
        const SubProfileStats s = data_->stats.value(p.id);
        cards.append({p.id, p.name, p.isChild, formatDuration(s.totalSeconds), s.itemCount});
        chips.append({p.id, p.isChild ? p.name + QStringLiteral(" 👶") : p.name, p.id == filter_});
    }
    QList<SubProfileHistoryRow> history;
    // The C locale keeps the date text independent of the system language, while the time itself
    // is converted to local time.
    const QLocale c = QLocale::c();
    for (const auto& h : data_->history) {
        // The filter narrows the history only; cards and family totals still cover everyone.
        if (filter_ != kNoFilter && h.subProfileId != filter_) continue;
        // A content without a name is titled by its id, and a watched time of zero leaves the
        // duration empty instead of showing 0s.
        history.append({h.contentName.isEmpty() ? h.contentId : h.contentName, h.contentCover.value_or(QString()),
                        iconFor(h.contentType), h.contentType, nameOf(h.subProfileId), isChildId(h.subProfileId),
                        c.toString(h.lastWatched.toLocalTime(), QStringLiteral("dd/MM 'à' HH:mm")),
                        h.totalWatchedSeconds > 0 ? formatDuration(h.totalWatchedSeconds) : QString()});
    }
    // The models stay the same objects and only their rows change, which is why QML can hold them
    // as constant properties.
    cards_->setRows(cards);
    chips_->setRows(chips);
    history_->setRows(history);
}
