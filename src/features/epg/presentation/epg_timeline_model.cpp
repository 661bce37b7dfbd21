#include "features/epg/presentation/epg_timeline_model.h"

#include "core/di/service_locator.h"
#include "features/epg/domain/epg_repository.h"
#include "platform/clock.h"
#include "platform/log.h"

namespace {

QString hoursMinutes(const QDateTime& time) { return time.toLocalTime().toString(QStringLiteral("HH:mm")); }

} // namespace

EpgTimelineModel::EpgTimelineModel(QObject* parent) : QObject(parent) {}

EpgTimelineModel::~EpgTimelineModel() { *alive_ = false; }

void EpgTimelineModel::setDependencies(std::shared_ptr<EpgRepository> repository, std::shared_ptr<Clock> clock) {
    repository_ = std::move(repository);
    clock_ = std::move(clock);
}

void EpgTimelineModel::componentComplete() {
    auto& locator = serviceLocator();
    if (!clock_) clock_ = locator.isRegistered<Clock>() ? locator.get<Clock>() : Clock::system();
    if (!repository_ && locator.isRegistered<EpgRepository>()) {
        try {
            repository_ = locator.get<EpgRepository>();
        } catch (const std::exception& e) {
            // The strip then stays empty, as after any failed request.
            klog::line(QStringLiteral("[EPG] Guide unavailable for the strip: %1").arg(QString::fromUtf8(e.what())));
        }
    }
    start();
}

void EpgTimelineModel::start() {
    if (timer_) return;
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
    auto alive = alive_;
    auto repository = repository_;
    if (!repository) co_return;
    try {
        QList<EpgProgram> programmes = co_await repository->getShortEpg(channelId_, kLimit);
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
