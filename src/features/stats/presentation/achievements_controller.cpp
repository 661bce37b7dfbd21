/*
 * Loads the achievement figures from the tracker, sorts them into one list model per tab and
 * publishes them with a single changed signal. Loading begins when the QML component completes,
 * again on retry, and whenever the tracker reports a change while no load is flagged. The load is
 * a coroutine: it gathers its figures in locals and writes members only after the last wait, once
 * it knows the controller still exists. Sharing looks its entry up in the first tab, which holds
 * every achievement.
 */
#include "achievements_controller.h"

#include "core/errors/failure_text.h"
#include "core/gamification/achievement_tracker.h"
#include "l10n/s.h"
#include "platform/clock.h"
#include "platform/deployment_config.h"
#include "platform/share_sheet.h"
#include "shared/widgets/share_card_generator.h"

#include <QPointer>
#include <QQmlEngine>

#include <algorithm>

namespace {

// Which entries each tab lists; the social and easter-egg entries are only under "all".
constexpr std::array<AchievementCategory, AchievementsController::kTabCount - 1> kTabCategories{
    AchievementCategory::watching, AchievementCategory::marathon,  AchievementCategory::explorer,
    AchievementCategory::genre,    AchievementCategory::collector, AchievementCategory::special};

// Stands in for a missing unlock time when sorting, which puts such entries after those unlocked
// since 2000.
const QDateTime& undatedUnlock() {
    static const QDateTime value(QDate(2000, 1, 1), QTime(0, 0));
    return value;
}

} // namespace

AchievementsController::AchievementsController(QObject* parent) : QObject(parent) {
    // The models are children of the controller and live as long as it does; later loads refill
    // them, so pointers handed out by tab() stay valid.
    for (auto& tab : tabs_) tab = new AchievementListModel(this);
}

AchievementsController::~AchievementsController() {
    // Registration happens only in componentComplete(), so a controller that never got that far
    // has nothing to remove.
    if (observing_) BackNavigation::instance().removeObserver(this);
}

void AchievementsController::setDependencies(Dependencies dependencies) {
    // Drops the link to the previous tracker first, or its changes would go on triggering loads
    // here.
    if (tracker_) disconnect(tracker_.get(), nullptr, this, nullptr);
    tracker_ = std::move(dependencies.tracker);
    clock_ = std::move(dependencies.clock);
    shareSheet_ = std::move(dependencies.shareSheet);
    followTracker();
}

// An unlock while the screen is open (its own visit, a notice) shows at once.
void AchievementsController::followTracker() {
    if (!tracker_) return;
    connect(tracker_.get(), &AchievementTracker::changed, this, [this] {
        if (!loading_) load();
    });
}

void AchievementsController::componentComplete() {
    if (!clock_) setDependencies(wiredDependencies<AchievementsController>());
    BackNavigation::instance().addObserver(this);
    observing_ = true;
    load();
}

bool AchievementsController::didPopRoute() {
    Q_EMIT closeRequested();
    return true;
}

AchievementListModel* AchievementsController::tab(int index) const {
    return index >= 0 && index < kTabCount ? tabs_[size_t(index)] : nullptr;
}

int AchievementsController::columnsForWidth(double width) { return width >= 1200 ? 4 : width >= 800 ? 3 : 2; }

bool AchievementsController::comesBefore(const AchievementProgress& a, const AchievementProgress& b) {
    // Equal entries compare false both ways, as the sort requires.
    if (a.isUnlocked() != b.isUnlocked()) return a.isUnlocked();
    if (!a.isUnlocked()) return a.progress() > b.progress();
    return a.unlockedAt.value_or(undatedUnlock()) > b.unlockedAt.value_or(undatedUnlock());
}

QString AchievementsController::formatUnlockDate(const QDateTime& unlockedAt, const QDateTime& now, const S& texts) {
    // Counts elapsed time, not calendar days: 47 hours is 169,200 s, which divides to 1 and reads
    // as yesterday. An unlock time ahead of the clock is raised to 0 and reads as just now.
    const qint64 days = std::max<qint64>(0, unlockedAt.secsTo(now) / 86400);
    if (days == 0) return texts.timeAgoJustNow();
    if (days == 1) return texts.timeAgoYesterday();
    if (days < 7) return texts.timeAgoDays(int(days));
    const QDate d = unlockedAt.date();
    return QStringLiteral("%1/%2/%3").arg(d.day()).arg(d.month()).arg(d.year());
}

void AchievementsController::retry() {
    if (loading_) return;
    // Set before load() so that a second retry, or a tracker change during the waits, does not
    // start another load.
    loading_ = true;
    errorText_.clear();
    Q_EMIT changed();
    load();
}

QCoro::Task<> AchievementsController::load() {
    // The screen may close during a wait; the guarded pointer turns null then, and the local
    // tracker copy keeps the service alive until the calls are done.
    QPointer<AchievementsController> self(this);
    auto tracker = tracker_;
    try {
        // Thrown inside the try so that a missing tracker ends in the same error state as a failed
        // read.
        if (!tracker) throw std::runtime_error("Les trophées ne sont pas disponibles");
        const QList<AchievementProgress> all = co_await tracker->getAllProgress();
        const int unlocked = co_await tracker->getUnlockedCount();
        const int score = co_await tracker->getTotalScore();
        const int level = co_await tracker->getLevel();
        const QString title = co_await tracker->getTitle();
        const double progress = co_await tracker->getLevelProgress();
        if (!self) co_return;

        const QDateTime now = clock_->now();
        const auto texts = S::of();
        std::array<QList<AchievementListModel::Row>, kTabCount> lists;
        for (const AchievementProgress& p : all) {
            AchievementListModel::Row row{p, {}};
            if (p.isUnlocked() && p.unlockedAt) row.dateText = formatUnlockDate(*p.unlockedAt, now, *texts);
            lists[0] << row;
            // Tab 0 takes every entry, so category i belongs to tab i + 1: watching, at index 0,
            // fills tab 1.
            for (size_t i = 0; i < kTabCategories.size(); ++i)
                if (p.achievement->category == kTabCategories[i]) lists[i + 1] << row;
        }
        for (size_t i = 0; i < lists.size(); ++i) {
            // Stable, so entries that tie, such as two locked ones at 40 %, keep the tracker's
            // order.
            std::stable_sort(lists[i].begin(), lists[i].end(),
                             [](const auto& a, const auto& b) { return comesBefore(a.progress, b.progress); });
            tabs_[i]->reset(std::move(lists[i]));
        }
        unlockedCount_ = unlocked;
        totalCount_ = int(all.size());
        score_ = score;
        level_ = level;
        title_ = title;
        levelProgress_ = progress;
        loading_ = false;
        Q_EMIT changed();
    } catch (...) {
        const QString text =
            shownFailureText(QStringLiteral("[ACHIEVEMENTS] Loading failed"), std::current_exception());
        if (!self) co_return;
        errorText_ = text;
        loading_ = false;
        Q_EMIT changed();
    }
    // The visit counts once, after the first load, so the lists shown are those of before the visit.
    if (self && !visitReported_ && tracker_) {
        // Set before reporting, because the report may itself unlock something and set off another
        // load, which must not count the visit again. A failed first load also reaches this point.
        visitReported_ = true;
        reportAchievementEvent(tracker_, QStringLiteral("achievement_screen"));
    }
}

void AchievementsController::share(const QString& achievementId) {
    const AchievementProgress* found = nullptr;
    for (const auto& row : tabs_[0]->rows())
        if (row.progress.achievement->id == achievementId) found = &row.progress;
    // Only an unlocked entry has a card to share.
    if (!found || !found->isUnlocked()) return;
    // Null when the controller was not created by a QML engine; the card generator needs one.
    QQmlEngine* engine = qmlEngine(this);
    if (!engine || !shareSheet_) return;
    try {
        ShareCardGenerator generator(*engine, shareSheet_, DeploymentConfig::current().productWebHost);
        const QString path = generator.shareAchievement(*found->achievement);
        if (path.isEmpty()) return;
        reportAchievementEvent(tracker_, QStringLiteral("share_content"));
        Q_EMIT shared(path);
    } catch (...) {
        Q_EMIT shareFailed(shareFailureText(QStringLiteral("[ACHIEVEMENTS] Share failed"), std::current_exception()));
    }
}
