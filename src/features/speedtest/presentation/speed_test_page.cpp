/*
 * Runs a speed test against the active profile's address and turns the service's state and the
 * stored results into figures, ratings and needle moves for the screen. open() fills in the
 * dependencies and connects to the service; start() and cancel() do nothing before it or after
 * close(). The awaited work sits in coroutines that share ownership of the services but only watch
 * the page, so a run can end and be saved once the screen has gone. History is kept in the
 * preferences and read back from there after each completed run.
 */
#include "features/speedtest/presentation/speed_test_page.h"

#include "core/errors/failure_text.h"
#include "core/gamification/achievement_tracker.h"
#include "core/providers/stream_url_builder.h"
#include "core/services/speed_test_service.h"
#include "l10n/s.h"
#include "platform/clock.h"
#include "platform/preferences_store.h"

#include <QPointer>

#include <cmath>

namespace {

QString oneDecimal(double value) { return QString::number(value, 'f', 1); }

// Ratings travel as plain ints beside the raw figures, so a negative ping or jitter arrives
// together with its unmeasured rating.
SpeedTestFigures figuresOf(const SpeedTestResult& r, const QString& age) {
    return {age,
            r.ping,
            oneDecimal(r.downloadMbps),
            r.jitter,
            int(SpeedTestPage::pingRating(r.ping)),
            int(SpeedTestPage::jitterRating(r.jitter))};
}

} // namespace

// The page's awaited work: each takes what it needs as parameters and checks after every wait that the
// page is still there and open.
class SpeedTestPageTasks {
public:
    using Page = QPointer<SpeedTestPage>;
    using Services = std::shared_ptr<SpeedTestPage::Dependencies>;

    // The QPointer turns null when the page is destroyed; closed_ covers a page that still exists
    // after close(). The null test has to come first.
    static bool gone(const Page& page) { return !page || page->closed_; }

    static QCoro::Task<> readAddress(Page page, Services services) {
        std::optional<QString> address;
        try {
            address = co_await services->activeAddress();
        } catch (...) {}
        if (gone(page)) co_return;
        // The page keeps only the masked form; a run reads the full address again for itself.
        page->serverAddress_ = address ? StreamUrlBuilder::maskCredentials(*address) : QString();
        emit page->changed();
    }

    static QCoro::Task<> start(Page page, Services services) {
        std::optional<QString> address;
        try {
            // A read that throws leaves the address empty and so ends in the same message as
            // having no active profile.
            address = co_await services->activeAddress();
        } catch (...) {}
        if (gone(page)) co_return;
        page->starting_ = false;
        if (!address) {
            page->errorText_ = S::of()->noActiveProfile();
            emit page->changed();
            co_return;
        }
        // The profile read gave way to other events: a run may have begun meanwhile.
        if (page->running()) co_return;
        page->isRunning_ = true;
        // An earlier cancel() may have left this set, which would keep the needle still through
        // the whole new download.
        page->needleStopped_ = false;
        page->errorText_.clear();
        page->infoText_.clear();
        emit page->needleTo(0.0, true);
        emit page->changed();

        std::optional<SpeedTestResult> result;
        QString error;
        try {
            result = co_await services->service->runFullTest(SpeedTestPage::testAddress(*address));
        } catch (...) { error = shownFailureText(QStringLiteral("[SPEEDTEST] Run failed"), std::current_exception()); }
        // A run the service abandoned after a cancel ends idle; one cancelled during the jitter completes.
        const bool finished = result && error.isEmpty() && services->service->phase() != SpeedTestPhase::idle;
        // A run that could not measure a figure failed: it is said so on screen and never kept.
        const bool completed = finished && SpeedTestPage::measured(*result);
        if (completed) {
            // The result is kept even when the screen has closed meanwhile.
            if (services->preferences) SpeedTestPage::saveResult(*services->preferences, *result);
            reportAchievementEvent(services->achievements, QStringLiteral("speedtest_run"));
        }
        // Below this point only page state is touched; saving and the achievement are already
        // done.
        if (gone(page)) co_return;
        if (!error.isEmpty()) page->errorText_ = QStringLiteral("Erreur: ") + error;
        if (completed) {
            // The reload follows the save above, so the new result is in the list. A run that
            // threw or was abandoned moves no needle here.
            emit page->needleTo(result->downloadMbps, false);
            page->reloadHistory();
        } else if (finished) {
            emit page->needleTo(0.0, false);
        }
        page->isRunning_ = false;
        emit page->changed();
    }
};

SpeedTestPage::SpeedTestPage(QObject* parent) : QObject(parent) {
    // The ages are read against the clock at every change, as the figures are; connected first, so the rows
    // are new before anyone else hears of the change.
    connect(this, &SpeedTestPage::changed, this, &SpeedTestPage::fillHistoryRows);
}

SpeedTestPage::~SpeedTestPage() = default;

void SpeedTestPage::setDependencies(Dependencies dependencies) {
    // Coroutines copy this shared_ptr, so the services they started with survive the page or a
    // later replacement of its dependencies.
    services_ = std::make_shared<Dependencies>(std::move(dependencies));
    if (!services_->clock) services_->clock = Clock::system();
}

int SpeedTestPage::phase() const {
    return services_ && services_->service ? int(services_->service->phase()) : int(SpeedTestPhase::idle);
}

double SpeedTestPage::progress() const {
    return services_ && services_->service ? services_->service->progress() : 0.0;
}

bool SpeedTestPage::running() const {
    // The flag covers the page's own run; busy() still blocks a new start when cancel() has
    // cleared the flag but the service has not wound down.
    return isRunning_ || (services_ && services_->service && services_->service->busy());
}

bool SpeedTestPage::measured(const SpeedTestResult& result) {
    // Zero is a valid ping or jitter but not a valid download: 0 ms, 0 ms and 0.1 Mbps pass, while
    // 0.0 Mbps fails.
    return result.ping >= 0 && result.jitter >= 0 && result.downloadMbps > 0;
}

bool SpeedTestPage::hasResult() const {
    return services_ && services_->service && services_->service->lastResult().has_value() &&
           measured(*services_->service->lastResult());
}

bool SpeedTestPage::failed() const {
    if (!services_ || !services_->service || running()) return false;
    const auto& last = services_->service->lastResult();
    // Requires an unmeasured last result where hasResult() requires a measured one, so the two are
    // never true together.
    return services_->service->phase() == SpeedTestPhase::done && last && !measured(*last);
}

bool SpeedTestPage::available() const { return services_ && services_->service && services_->service->available(); }

SpeedTestFigures SpeedTestPage::result() const {
    if (!hasResult()) return {};
    return figuresOf(*services_->service->lastResult(), {});
}

void SpeedTestPage::open() {
    if (opened_) return;
    opened_ = true;
    // Dependencies set before opening take precedence over the wired ones.
    if (!services_) setDependencies(wiredDependencies<SpeedTestPage>());
    if (!services_->activeAddress) {
        services_->activeAddress = []() -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; };
    }
    if (services_->service)
        connect(services_->service.get(), &SpeedTestService::changed, this, &SpeedTestPage::onServiceChanged);
    reloadHistory();
    // The task starts at once and runs on after its handle is dropped; it emits changed() again
    // when the address is known.
    SpeedTestPageTasks::readAddress(this, services_);
    emit changed();
}

void SpeedTestPage::start() {
    if (!opened_ || closed_ || !available() || running() || starting_) return;
    // Set before the call because the coroutine starts immediately and may clear it before
    // returning. It bridges the profile read, during which running() can still be false and a
    // second tap would get through.
    starting_ = true;
    SpeedTestPageTasks::start(this, services_);
}

void SpeedTestPage::cancel() {
    if (!opened_ || closed_ || !services_->service) return;
    services_->service->cancel();
    // The service ends its download phase on its own; its last figures no longer move the needle.
    needleStopped_ = true;
    // Comes after the service's cancel(), so zero overrides a needle move triggered by a signal
    // during that call.
    emit needleTo(0.0, true);
    isRunning_ = false;
    infoText_ = S::of()->testCancelled();
    emit changed();
}

void SpeedTestPage::close() {
    closed_ = true;
    // Only the page stops listening; the run itself is not cancelled and can still store its
    // result.
    if (services_ && services_->service) disconnect(services_->service.get(), nullptr, this, nullptr);
}

void SpeedTestPage::onServiceChanged() {
    if (closed_) return;
    // The download notifies at every received piece, far more often than frames are drawn: a needle
    // restarted at each one would never leave its place, so it moves at most every 150 ms.
    if (services_->service->phase() == SpeedTestPhase::download && !needleStopped_) {
        const qint64 now = services_->clock->nowMs();
        // With notifications at 1000, 1100 and 1150 ms, the first and third move the needle and
        // the second is skipped.
        if (!lastNeedleMs_ || now - *lastNeedleMs_ >= 150) {
            lastNeedleMs_ = now;
            emit needleTo(services_->service->currentDownload(), false);
        }
    } else {
        // Forgetting the time lets the first notification of the next download move the needle
        // without delay.
        lastNeedleMs_.reset();
    }
    emit changed();
}

void SpeedTestPage::fillHistoryRows() {
    const QDateTime now = services_ && services_->clock ? services_->clock->now() : QDateTime::currentDateTime();
    QList<SpeedTestFigures> rows;
    // One reading of the clock serves all rows, so their ages agree with each other.
    for (const SpeedTestResult& r : history_) rows.append(figuresOf(r, ageText(r.timestamp, now, *S::of())));
    historyRows_->setRows(rows);
}

void SpeedTestPage::reloadHistory() {
    // Replaces only the results; the visible rows follow at the next changed(), which callers must
    // emit afterwards.
    history_ = services_ && services_->preferences ? readHistory(*services_->preferences) : QList<SpeedTestResult>{};
}

double SpeedTestPage::gaugeScale(double value) {
    if (!(value > 0)) return 10.0;
    // Rounds up to a power of ten, at least 10: 3 gives 10, 37 gives 100 and 100 stays 100. Zero,
    // negative and NaN values were caught above, before the logarithm.
    return std::max(10.0, std::pow(10.0, std::ceil(std::log10(value))));
}

SpeedTestPage::Rating SpeedTestPage::pingRating(int ms) {
    if (ms < 0) return Rating::unmeasured;
    if (ms < 50) return Rating::good;
    // Both limits belong to the middle: 49 is good, 50 and 150 are middle, 151 is bad.
    return ms <= 150 ? Rating::middle : Rating::bad;
}

SpeedTestPage::Rating SpeedTestPage::jitterRating(int ms) {
    if (ms < 0) return Rating::unmeasured;
    if (ms < 10) return Rating::good;
    return ms <= 30 ? Rating::middle : Rating::bad;
}

QString SpeedTestPage::ageText(const QDateTime& timestamp, const QDateTime& now, const S& texts) {
    const qint64 seconds = timestamp.secsTo(now);
    // A timestamp ahead of the clock gives negative seconds and also lands here.
    if (seconds < 60) return texts.timeAgoJustNow();
    if (seconds < 3600) return texts.timeAgoMinutes(int(seconds / 60));
    // Must precede the hours, which have no upper limit of their own. Divisions truncate: 7199 s
    // is 1 hour, 90000 s is 1 day.
    if (seconds >= 24 * 3600) return texts.timeAgoDays(int(seconds / (24 * 3600)));
    return texts.timeAgoHours(int(seconds / 3600));
}

QList<SpeedTestResult> SpeedTestPage::readHistory(const PreferencesStore& preferences) {
    QList<SpeedTestResult> out;
    for (const QString& entry : preferences.getStringList(QString::fromLatin1(kHistoryKey)).value_or(QStringList{})) {
        // Entries that cannot be parsed are skipped; the rest keep their stored order, newest
        // first.
        if (auto result = SpeedTestResult::deserialize(entry)) out << *result;
    }
    return out;
}

void SpeedTestPage::saveResult(PreferencesStore& preferences, const SpeedTestResult& result) {
    const QString key = QString::fromLatin1(kHistoryKey);
    QStringList stored = preferences.getStringList(key).value_or(QStringList{});
    // Prepending keeps the newest first, so trimming from the end drops the oldest. Unparsable
    // entries count towards the limit too.
    stored.prepend(result.serialize());
    while (stored.size() > kHistorySize) stored.removeLast();
    preferences.setStringList(key, stored);
}

QString SpeedTestPage::testAddress(QString profileAddress) {
    // Removes a single trailing slash: "host/" becomes "host", but "host//" becomes "host/".
    if (profileAddress.endsWith(QLatin1Char('/'))) profileAddress.chop(1);
    return profileAddress;
}
