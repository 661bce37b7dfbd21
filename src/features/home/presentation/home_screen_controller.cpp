/*
 * Connects the home screen's QML to the bloc that loads its data. Once QML has completed the
 * object, it takes its dependencies if none were given, starts a run and checks whether the
 * changelog is due. Each state from the bloc passes through onState(), which fills the list
 * models, works out the clock-dependent texts and then notifies QML. Title taps, swipes and arrow
 * keys take a separate path through small trackers, ending in effect signals and achievement ids.
 * Work that can outlast the screen checks a shared alive flag before touching it.
 */
#include "features/home/presentation/home_screen_controller.h"

#include "core/errors/error_zone.h"
#include "core/network/doh_resolver.h"
#include "features/auth/domain/auth_session.h"
#include "features/changelog/domain/changelog_service.h"
#include "features/home/presentation/home_bloc.h"
#include "l10n/s.h"
#include "platform/clock.h"
#include "platform/preferences_store.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QQuickWindow>
#include <QUrl>

namespace {

// The arguments are taken by value so that they live in the coroutine's frame across the
// suspension. Nothing here refers to the controller, which may be gone before the warm-up ends.
QCoro::Task<> warmupHost(std::shared_ptr<DohResolver> resolver, QString host) {
    QStringList hosts;
    hosts << host;
    co_await resolver->warmup(std::move(hosts));
}

} // namespace

HomeScreenController::HomeScreenController(QObject* parent) : QObject(parent) {}

// The flag is cleared first: a changelog check still waiting holds its own copy of the pointer and
// sees there that the controller is gone.
HomeScreenController::~HomeScreenController() {
    *alive_ = false;
    if (filtering_) qApp->removeEventFilter(this);
    if (bloc_) bloc_->close();
}

void HomeScreenController::setDependencies(Dependencies dependencies) {
    if (bloc_) {
        // Disconnected before closing, so the replaced bloc can no longer deliver a state to this
        // screen.
        disconnect(bloc_.get(), nullptr, this, nullptr);
        bloc_->close();
    }
    bloc_ = std::move(dependencies.bloc);
    clock_ = dependencies.clock ? std::move(dependencies.clock) : Clock::system();
    special_ = std::move(dependencies.special);
    preferences_ = std::move(dependencies.preferences);
    if (bloc_) connect(bloc_.get(), &HomeBloc::stateChanged, this, &HomeScreenController::onState);
    redraw();
    warmupDns(dependencies.session, dependencies.resolver);
}

void HomeScreenController::componentComplete() {
    // Dependencies set before completion are kept; the wired ones are fetched only when there is
    // no bloc yet.
    if (!bloc_) setDependencies(wiredDependencies<HomeScreenController>());
    if (!filtering_) {
        qApp->installEventFilter(this);
        filtering_ = true;
    }
    start();
    launchGuarded(checkChangelog());
}

LoadStatus::Value HomeScreenController::status() const {
    // Without a bloc the screen counts as loading.
    switch (bloc_ ? bloc_->state().kind() : HomeState::Kind::loading) {
    case HomeState::Kind::loading: return LoadStatus::Loading;
    case HomeState::Kind::ready: return LoadStatus::Success;
    case HomeState::Kind::error: return LoadStatus::Error;
    }
    return LoadStatus::Loading;
}

bool HomeScreenController::isDemoMode() const { return bloc_ && bloc_->state().isDemoMode(); }

// The recommendation rows are left out: a screen that has only those still counts as empty.
bool HomeScreenController::isEmpty() const {
    return continueWatching_.count() == 0 && recentChannels_.count() == 0 && featuredVod_.count() == 0;
}

QString HomeScreenController::title() const { return QString::fromLatin1(leetTime_ ? kLeetTitle : kProductTitle); }

void HomeScreenController::setKeyScope(QQuickItem* item) {
    if (keyScope_ == item) return;
    keyScope_ = item;
    Q_EMIT keyScopeChanged();
}

void HomeScreenController::setShown(bool shown) {
    if (shown_ == shown) return;
    shown_ = shown;
    Q_EMIT shownChanged();
}

QString HomeScreenController::leetify(const QString& text) const { return home_view::leetify(text, leetTime_); }

void HomeScreenController::start() {
    if (bloc_) bloc_->add(HomeStarted{});
}

void HomeScreenController::redraw() {
    // The clock is read once, so the greeting, the date and the 13:37 test all describe the same
    // moment.
    const QDateTime now = clock_ ? clock_->now() : QDateTime::currentDateTime();
    const auto s = S::of();
    leetTime_ = home_view::isLeetTime(now.time());
    // Needs leetTime_ from the line above; with the order swapped the greeting would follow the
    // previous redraw.
    greeting_ = home_view::leetify(home_view::timeOfDayGreeting(now.time().hour(), *s), leetTime_);
    dateLine_ = dateCache_.line(now.date(), s->localeName());
    Q_EMIT redrawn();
}

void HomeScreenController::onState(const HomeState& state) {
    // Only a ready state replaces the rows. During loading or after an error the models keep what
    // they last held.
    if (state.kind() == HomeState::Kind::ready) {
        continueWatching_.setItems(state.continueWatching());
        recentChannels_.setItems(state.recentChannels());
        featuredVod_.setItems(state.featuredVod());
        recommendations_.setSections(state.recommendations());
    }
    redraw();
    // Comes after the models are filled, because isEmpty is computed from their counts and QML
    // reads it again on this signal.
    Q_EMIT stateChanged();
}

void HomeScreenController::titleTapped() {
    const auto outcome = taps_.tap(clock_ ? clock_->now() : QDateTime::currentDateTime());
    if (outcome.spinLogo) {
        Q_EMIT logoSpinRequested();
        if (special_) special_(QStringLiteral("easter_logo_spin"));
    }
    if (outcome.showVhs) {
        Q_EMIT vhsRequested();
        if (special_) special_(QStringLiteral("easter_retro"));
    }
}

void HomeScreenController::dragStarted(double x, double y) { dragStart_ = QPointF(x, y); }

void HomeScreenController::dragEnded(double vx, double vy) {
    // A release without a recorded start is ignored, and the reset below makes one start count for
    // one release at most.
    if (!dragStart_) return;
    dragStart_.reset();
    if (const auto direction = home_view::swipeDirection(vx, vy)) feed(*direction);
}

void HomeScreenController::feed(const QString& direction) {
    // The effect and the achievement follow only when the tracker answers true for this direction;
    // otherwise the input just feeds it.
    if (!tracker_.input(direction)) return;
    Q_EMIT matrixRequested();
    if (special_) special_(QStringLiteral("easter_matrix"));
}

// Sees each key as the window receives it from the system, before any item (a focused card, a list) can take
// it; lets it go on unchanged. The keyboard navigation hands an arrow to the focused item again through the
// window: that second, non-spontaneous delivery of the same key is not a new direction.
bool HomeScreenController::eventFilter(QObject* watched, QEvent* event) {
    // keyScope_ is a guarded pointer that becomes null when its item is destroyed, so it is tested
    // before each use.
    if (event->type() != QEvent::KeyPress || !event->spontaneous() || !keyScope_ || !keyScope_->isVisible())
        return false;
    // A filter on the application sees an event once for each object it is delivered to. Accepting
    // only the window's delivery counts one key press once.
    if (watched != keyScope_->window()) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // A held arrow sends repeated presses; only the first is a direction.
    if (key->isAutoRepeat()) return false;
    if (const auto direction = home_view::arrowDirection(key->key())) feed(*direction);
    return false;
}

void HomeScreenController::warmupDns(const std::shared_ptr<AuthSession>& session,
                                     const std::shared_ptr<DohResolver>& resolver) {
    if (!session || !resolver) return;
    try {
        const auto profile = session->signedInProfile();
        if (!profile) return;
        const QString host = QUrl(profile->url).host();
        if (host.isEmpty()) return;
        launchGuarded(warmupHost(resolver, host));
    } catch (...) {
        // A warm-up only saves time later; nothing is lost without it.
    }
}

// Copies the members it needs before the first suspension, since the controller may be destroyed
// during either wait. A failed check ends quietly, without a dialog.
QCoro::Task<> HomeScreenController::checkChangelog() {
    auto alive = alive_;
    auto clock = clock_;
    auto preferences = preferences_;
    bool due = false;
    try {
        due = co_await ChangelogService::shouldShowChangelog(preferences);
    } catch (...) { co_return; }
    // The order matters: shown_ is a member, so it may be read only after the flag says the
    // controller still exists.
    if (!due || !*alive || !shown_) co_return;
    co_await clock->delay(std::chrono::milliseconds(kChangelogDelayMs));
    // Both conditions are tested again because the screen may have been hidden or destroyed during
    // the delay.
    if (!*alive || !shown_) co_return;
    Q_EMIT changelogDue();
}

// The notes are marked as seen on closing, not when changelogDue is sent.
void HomeScreenController::changelogClosed() { launchGuarded(ChangelogService::markAsSeen(preferences_)); }
