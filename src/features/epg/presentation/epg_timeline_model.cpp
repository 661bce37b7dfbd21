/*
 * Feeds a now-and-next strip from a short programme list. start makes the refresh timer and runs
 * the first load; load replaces the list and emits changed, after which the properties are worked
 * out again through current and next. Nothing derived is stored, so each read follows the clock.
 * Dependencies have to be set before start, which takes the clock and timer from them.
 */
#include "features/epg/presentation/epg_timeline_model.h"

#include "features/epg/domain/epg_repository.h"
#include "platform/clock.h"

namespace {

// Converted to local time first: 19:45 UTC reads "20:45" in a UTC+1 zone.
QString hoursMinutes(const QDateTime& time) { return time.toLocalTime().toString(QStringLiteral("HH:mm")); }

} // namespace

EpgTimelineModel::EpgTimelineModel(QObject* parent) : QObject(parent) {}

// Tells a load still waiting for its answer that this object is gone.
EpgTimelineModel::~EpgTimelineModel() { *alive_ = false; }

void EpgTimelineModel::setDependencies(Dependencies dependencies) {
    repository_ = std::move(dependencies.repository);
    clock_ = std::move(dependencies.clock);
    hasDependencies_ = true;
}

void EpgTimelineModel::componentComplete() {
    if (!hasDependencies_) setDependencies(wiredDependencies<EpgTimelineModel>());
    start();
}

void EpgTimelineModel::start() {
    // The timer doubles as the started mark, so a second call neither loads nor adds a timer.
    if (timer_) return;
    // Has to come before createTimer; current and progress also use the clock without a null
    // check.
    if (!clock_) clock_ = Clock::system();
    timer_ = clock_->createTimer();
    connect(timer_.get(), &ClockTimer::timeout, this, [this] { load(); });
    timer_->start(kRefreshInterval, true);
    load();
}

void EpgTimelineModel::setChannelId(const QString& id) {
    if (id == channelId_) return;
    channelId_ = id;
    Q_EMIT channelIdChanged();
}

QCoro::Task<> EpgTimelineModel::load() {
    // Local copies outlive this object while the coroutine waits; alive_ itself could not be read
    // after destruction.
    auto alive = alive_;
    auto repository = repository_;
    if (!repository) co_return;
    try {
        QList<EpgProgram> programmes = co_await repository->getShortEpg(channelId_, kLimit);
        // Checked before any member is touched, as the strip may have been destroyed during the
        // wait.
        if (!*alive) co_return;
        programmes_ = std::move(programmes);
        Q_EMIT changed();
    } catch (...) {
        // The strip keeps what it showed.
    }
}

std::optional<EpgProgram> EpgTimelineModel::current() const {
    if (programmes_.isEmpty()) return std::nullopt;
    for (const auto& p : programmes_) {
        if (p.isNowPlaying(*clock_)) return p;
    }
    return programmes_.first();
}

std::optional<EpgProgram> EpgTimelineModel::next() const {
    const auto now = current();
    if (!now) return std::nullopt;
    // Compared by value because current returns a copy, not a position; a list of one programme
    // gives none.
    for (const auto& p : programmes_) {
        if (!(p == *now)) return p;
    }
    return std::nullopt;
}

QString EpgTimelineModel::currentTitle() const {
    const auto now = current();
    return now ? now->title : QString();
}

QString EpgTimelineModel::currentEndText() const {
    const auto now = current();
    return now ? QStringLiteral("jusqu'à ") + hoursMinutes(now->endTime) : QString();
}

double EpgTimelineModel::progress() const {
    const auto now = current();
    return now ? now->progressRatio(*clock_) : 0.0;
}

QString EpgTimelineModel::nextStartText() const {
    const auto upcoming = next();
    return upcoming ? hoursMinutes(upcoming->startTime) + QStringLiteral("  ") : QString();
}

QString EpgTimelineModel::nextTitle() const {
    const auto upcoming = next();
    return upcoming ? upcoming->title : QString();
}
