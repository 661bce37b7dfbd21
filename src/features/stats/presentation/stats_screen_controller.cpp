#include "stats_screen_controller.h"

#include "core/errors/failure_text.h"
#include "core/gamification/achievement_tracker.h"
#include "core/gamification/rpg_class_calculator.h"
#include "core/gamification/rpg_class_registry.h"
#include "core/gamification/weekly_summary_service.h"
#include "platform/deployment_config.h"
#include "platform/log.h"
#include "platform/preferences_store.h"
#include "platform/share_sheet.h"
#include "achievement_list_model.h"
#include "stats_format.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QQmlEngine>

#include <algorithm>

namespace {

QString englishClassName(RpgClass c) {
    switch (c) {
    case RpgClass::warrior: return QStringLiteral("Warrior");
    case RpgClass::necromancer: return QStringLiteral("Necromancer");
    case RpgClass::druid: return QStringLiteral("Druid");
    case RpgClass::mage: return QStringLiteral("Mage");
    case RpgClass::rogue: return QStringLiteral("Rogue");
    case RpgClass::bard: return QStringLiteral("Bard");
    case RpgClass::paladin: return QStringLiteral("Paladin");
    case RpgClass::summoner: return QStringLiteral("Summoner");
    case RpgClass::assassin: return QStringLiteral("Assassin");
    case RpgClass::gladiator: return QStringLiteral("Gladiator");
    }
    return QStringLiteral("Explorer");
}

QString englishRankName(RpgRank r) {
    switch (r) {
    case RpgRank::novice: return QStringLiteral("Novice");
    case RpgRank::apprentice: return QStringLiteral("Apprentice");
    case RpgRank::master: return QStringLiteral("Master");
    case RpgRank::legendary: return QStringLiteral("Legendary");
    }
    return QStringLiteral("Novice");
}

QList<StatsEntry> entriesOf(const QList<QPair<QString, qint64>>& entries) {
    QList<StatsEntry> out;
    for (const auto& [name, minutes] : entries) out.append({name, minutes});
    return out;
}

QList<StatsTrophy> trophiesOf(const QList<AchievementProgress>& list) {
    QList<StatsTrophy> out;
    for (const auto& p : list) {
        const Achievement& a = *p.achievement;
        out.append({a, a.title, a.description, p.progress(), StatsFormat::truncatedPercent(p.progress()), a.mainColor(),
                    AchievementListModel::iconColors(a)});
    }
    return out;
}

} // namespace

StatsScreenController::StatsScreenController(QObject* parent) : QObject(parent) {}
StatsScreenController::~StatsScreenController() = default;

void StatsScreenController::setDependencies(Dependencies dependencies) {
    preferences_ = std::move(dependencies.preferences);
    stats_ = std::move(dependencies.stats);
    if (achievements_) disconnect(achievements_.get(), nullptr, this, nullptr);
    achievements_ = std::move(dependencies.achievements);
    // An unlock moves the level, the score and the lists: the tabs already shown read them again, so this
    // screen never shows other figures than the sidebar and the profile.
    if (achievements_) {
        connect(achievements_.get(), &AchievementTracker::changed, this, [this] {
            for (int tab = 0; tab < kTabCount; ++tab)
                if (loaded_[size_t(tab)]) refresh(tab);
        });
    }
    weeklySummary_ = std::move(dependencies.weeklySummary);
    classCalculator_ = std::move(dependencies.classCalculator);
    channelNames_ = std::move(dependencies.channelNames);
    shareSheet_ = std::move(dependencies.shareSheet);
}

void StatsScreenController::componentComplete() {
    if (!stats_) setDependencies(wiredDependencies<StatsScreenController>());
    showTab(0);
}

bool StatsScreenController::isLoaded(int tab) const { return tab >= 0 && tab < kTabCount && loaded_[size_t(tab)]; }
bool StatsScreenController::isLoading(int tab) const { return tab >= 0 && tab < kTabCount && loading_[size_t(tab)]; }
QString StatsScreenController::errorText(int tab) const {
    return tab >= 0 && tab < kTabCount ? errors_[size_t(tab)] : QString();
}

void StatsScreenController::showTab(int tab) {
    if (tab < 0 || tab >= kTabCount || loaded_[size_t(tab)] || loading_[size_t(tab)]) return;
    load(tab);
}

void StatsScreenController::refresh(int tab) {
    if (tab < 0 || tab >= kTabCount) return;
    loaded_[size_t(tab)] = false;
    load(tab);
}

QCoro::Task<> StatsScreenController::load(int tab) {
    const auto i = size_t(tab);
    const int generation = ++generation_[i];
    loading_[i] = true;
    errors_[i].clear();
    Q_EMIT changed();
    QPointer<StatsScreenController> self(this);
    // Each load reads into its own copy so an older load of the same tab can be dropped whole.
    auto result = std::make_shared<Figures>();
    QString error;
    try {
        co_await loadInto(tab, *result);
    } catch (...) {
        error = shownFailureText(QStringLiteral("[STATS] Loading tab %1 failed").arg(tab), std::current_exception());
    }
    if (!self || generation != generation_[i]) co_return;
    loading_[i] = false;
    if (!error.isEmpty()) {
        errors_[i] = error;
        Q_EMIT changed();
        co_return;
    }
    const Figures& r = *result;
    Figures& f = figures_;
    switch (tab) {
    case 0:
        f.weekMinutes = r.weekMinutes;
        f.totalMinutes = r.totalMinutes;
        f.todayMinutes = r.todayMinutes;
        f.weeklyChart = r.weeklyChart;
        f.hourlyChart = r.hourlyChart;
        f.liveChannelCount = r.liveChannelCount;
        f.contentCount = r.contentCount;
        f.streakDays = r.streakDays;
        f.bestDayMinutes = r.bestDayMinutes;
        f.avgSessionMinutes = r.avgSessionMinutes;
        f.currentStreak = r.currentStreak;
        f.longestStreak = r.longestStreak;
        f.weeklySummary = r.weeklySummary;
        f.classResult = r.classResult;
        [[fallthrough]];
    case 3:
        f.level = r.level;
        f.title = r.title;
        f.totalScore = r.totalScore;
        f.levelProgress = r.levelProgress;
        f.xpInLevel = r.xpInLevel;
        f.unlockedCount = r.unlockedCount;
        f.totalCount = r.totalCount;
        if (tab == 3) {
            f.recentUnlocked = r.recentUnlocked;
            f.almostUnlocked = r.almostUnlocked;
        }
        break;
    case 1:
        f.weeklyChart = r.weeklyChart;
        f.hourlyChart = r.hourlyChart;
        f.topChannels = r.topChannels;
        f.contentCount = r.contentCount;
        f.nightCount = r.nightCount;
        break;
    case 2:
        f.liveChannelCount = r.liveChannelCount;
        f.contentCount = r.contentCount;
        f.categoryCount = r.categoryCount;
        f.genreMinutes = r.genreMinutes;
        f.categoryMinutes = r.categoryMinutes;
        break;
    }
    loaded_[i] = true;
    fillLists();
    Q_EMIT changed();
}

void StatsScreenController::fillLists() {
    topChannels_->setRows(entriesOf(figures_.topChannels));
    recentUnlocked_->setRows(trophiesOf(figures_.recentUnlocked));
    almostUnlocked_->setRows(trophiesOf(figures_.almostUnlocked));
}

QCoro::Task<> StatsScreenController::loadInto(int tab, Figures& r) {
    if (!stats_ || !achievements_ || !preferences_)
        throw std::runtime_error("Les statistiques ne sont pas disponibles");
    // The screen may close while a read waits: nothing below touches the controller after the first wait.
    const auto stats = stats_;
    const auto achievements = achievements_;
    const auto prefs = preferences_;
    const auto weekly = weeklySummary_;
    const auto calculator = classCalculator_;
    const auto names = channelNames_;
    auto lengthOf = [&prefs](const QString& key) {
        return qint64(prefs->getStringList(key).value_or(QStringList()).size());
    };
    auto readLevel = [&]() -> QCoro::Task<> {
        r.level = co_await achievements->getLevel();
        r.title = co_await achievements->getTitle();
        r.totalScore = co_await achievements->getTotalScore();
        r.levelProgress = co_await achievements->getLevelProgress();
        r.totalCount = int((co_await achievements->getAllProgress()).size());
        r.xpInLevel = StatsFormat::xpInLevel(r.totalScore);
    };
    switch (tab) {
    case 0: {
        r.weekMinutes = co_await stats->getWeekMinutes();
        r.totalMinutes = co_await stats->getTotalMinutes();
        r.todayMinutes = co_await stats->getTodayMinutes();
        r.weeklyChart = co_await stats->getWeeklyChart();
        r.hourlyChart = co_await stats->getHourlyChart();
        r.liveChannelCount = lengthOf(AchievementTracker::kLiveChannels);
        r.streakDays = std::max(0, prefs->getInt(AchievementTracker::kStreakDays).value_or(0));
        r.contentCount = lengthOf(AchievementTracker::kContentIds);
        // One streak walk per load: each walk may spend a shield, so the record and the weekly card reuse it.
        r.currentStreak = co_await stats->getCurrentStreak();
        r.longestStreak =
            std::max<int>(r.currentStreak, int(prefs->getInt64(StatsTracker::kLongestStreak).value_or(0)));
        if (weekly) r.weeklySummary = co_await weekly->generateSummary(r.currentStreak);
        r.bestDayMinutes = StatsFormat::bestDay(r.weeklyChart);
        r.avgSessionMinutes = StatsFormat::averagePerContent(r.totalMinutes, r.contentCount);
        if (calculator) {
            try {
                r.classResult = co_await calculator->calculate();
            } catch (const std::exception& e) {
                klog::line(QStringLiteral("[STATS] Viewer class unavailable: ") + QString::fromUtf8(e.what()));
            }
        }
        co_await readLevel();
        r.unlockedCount = int((co_await achievements->getUnlocked()).size());
        break;
    }
    case 1:
        r.weeklyChart = co_await stats->getWeeklyChart();
        r.hourlyChart = co_await stats->getHourlyChart();
        r.topChannels = co_await stats->getTopChannels(5, names);
        r.contentCount = lengthOf(AchievementTracker::kContentIds);
        r.nightCount = std::max(0, prefs->getInt(AchievementTracker::kNightCount).value_or(0));
        break;
    case 2: {
        const auto categories = co_await stats->getCategoryMinutes();
        for (auto it = categories.cbegin(); it != categories.cend(); ++it)
            r.categoryMinutes.append({it.key(), std::max<qint64>(0, it.value())});
        r.categoryCount = lengthOf(AchievementTracker::kCategories);
        r.genreMinutes = parseGenreMinutes(prefs->getString(AchievementTracker::kGenreMinutes));
        r.liveChannelCount = lengthOf(AchievementTracker::kLiveChannels);
        r.contentCount = lengthOf(AchievementTracker::kContentIds);
        break;
    }
    case 3: {
        co_await readLevel();
        const auto unlocked = co_await achievements->getUnlocked();
        const auto almost = co_await achievements->getAlmostUnlocked();
        r.unlockedCount = int(unlocked.size());
        r.recentUnlocked = unlocked.mid(0, 5);
        r.almostUnlocked = almost.mid(0, 3);
        break;
    }
    }
}

QList<QPair<QString, qint64>> StatsScreenController::parseGenreMinutes(const std::optional<QString>& text) {
    QList<QPair<QString, qint64>> out;
    if (!text || text->isEmpty()) return out;
    const QJsonDocument doc = QJsonDocument::fromJson(text->toUtf8());
    if (!doc.isObject()) {
        static bool logged = false;
        if (!std::exchange(logged, true))
            klog::line(QStringLiteral("[STATS] Genre minutes are not an object; shown empty"));
        return out;
    }
    const QJsonObject object = doc.object();
    for (auto it = object.begin(); it != object.end(); ++it)
        out.append({it.key(), std::max<qint64>(0, it.value().toInteger(0))});
    return out;
}

PlayerShareCardValues StatsScreenController::profileCardValues(const Figures& f) {
    PlayerShareCardValues v;
    v.name = f.title.isEmpty() ? QStringLiteral("Viewer") : f.title;
    if (f.classResult) {
        const RpgClassData& data = RpgClassRegistry::get(f.classResult->primaryClass);
        v.className = englishClassName(f.classResult->primaryClass);
        v.rankName = englishRankName(f.classResult->rank);
        v.classIcon = data.icon;
        v.classColors = {QColor::fromRgba(data.gradient[0]), QColor::fromRgba(data.gradient[1])};
    } else {
        v.className = QStringLiteral("Explorer");
        v.rankName = QStringLiteral("Novice");
        v.classIcon = 0xF144; // play-circle
        v.classColors = {QColor::fromRgba(0xFF4A9EFF), QColor::fromRgba(0xFF8B5CF6)};
    }
    v.avatarColors = v.classColors;
    v.level = f.level;
    v.xpInLevel = f.xpInLevel;
    v.streakDays = f.currentStreak;
    v.trophiesUnlocked = f.unlockedCount;
    v.trophiesTotal = f.totalCount;
    return v;
}

void StatsScreenController::shareCard() {
    if (!shareEnabled()) return;
    QQmlEngine* engine = qmlEngine(this);
    if (!engine || !shareSheet_) return;
    try {
        ShareCardGenerator generator(*engine, shareSheet_, DeploymentConfig::current().productWebHost);
        const QString path = generator.shareProfileCard(profileCardValues(figures_));
        if (!path.isEmpty()) Q_EMIT shared(path);
    } catch (...) {
        Q_EMIT shareFailed(shareFailureText(QStringLiteral("[STATS] Share failed"), std::current_exception()));
    }
}

StatsFigures StatsScreenController::figures() const {
    const Figures& f = figures_;
    StatsFigures out;
    out.weekMinutes = f.weekMinutes;
    out.totalMinutes = f.totalMinutes;
    out.todayMinutes = f.todayMinutes;
    out.weeklyChart = f.weeklyChart;
    out.hourlyChart = f.hourlyChart;
    out.level = f.level;
    out.title = f.title;
    out.totalScore = f.totalScore;
    out.unlockedCount = f.unlockedCount;
    out.totalCount = f.totalCount;
    out.xpInLevel = f.xpInLevel;
    out.xpPerLevel = kXpPerLevel;
    out.levelProgress = f.levelProgress;
    out.streakDays = f.streakDays;
    out.currentStreak = f.currentStreak;
    out.longestStreak = f.longestStreak;
    out.contentCount = f.contentCount;
    out.categoryCount = f.categoryCount;
    out.nightCount = f.nightCount;
    out.liveChannelCount = f.liveChannelCount;
    out.bestDayMinutes = f.bestDayMinutes;
    out.avgSessionMinutes = f.avgSessionMinutes;
    out.genreMinutes = entriesOf(f.genreMinutes);
    out.categoryMinutes = entriesOf(f.categoryMinutes);
    if (f.weeklySummary) {
        out.hasWeeklySummary = true;
        out.weeklyHours = f.weeklySummary->hours;
        out.weeklyMinutes = f.weeklySummary->minutes;
        out.weeklyTopChannel = f.weeklySummary->topChannel.value_or(QString());
        out.weeklyStreak = f.weeklySummary->streak;
    }
    if (f.classResult) {
        out.showClassCard = f.classResult->totalHours > 0;
        out.classResult = QVariant::fromValue(*f.classResult);
    }
    return out;
}
