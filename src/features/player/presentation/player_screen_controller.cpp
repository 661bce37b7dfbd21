/*
 * Carries one viewing on the shared player from the parental gate to the written record. start()
 * builds the PlayerController and the timers, subscribes to the player and launches setUp(), which
 * asks for the PIN if needed, claims a player session and opens the stream. The player's signals
 * then feed the cached fields the interface reads, while updateViewing() adds up the time watched
 * from the same flags. The member coroutines carry a shared alive flag, cleared by dispose(), so
 * that they stop once the screen is gone. Moving to another episode opens nothing here: it freezes
 * this viewing's figures and asks for a replacement screen. dispose() runs its work once, reading
 * the position before it stops the player.
 */
#include "features/player/presentation/player_screen_controller.h"

#include "core/player/player_manager.h"
#include "core/state/playback_state.h"
#include "features/player/presentation/playback_recorder.h"
#include "features/player/presentation/player_controller.h"
#include "l10n/s.h"
#include "platform/clock.h"
#include "platform/display_awake.h"
#include "platform/log.h"
#include "platform/preferences_store.h"
#include "shared/widgets/key_hold.h"
#include "shared/widgets/pin_dialog.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWindow>

#include <cmath>

namespace {

// Cuts toward zero, so 59.9 gives 59. Negative values and NaN fail the comparison and give 0.
qint64 wholeSeconds(double seconds) { return seconds > 0 ? static_cast<qint64>(std::trunc(seconds)) : 0; }

// Keys the player acts on: they stay with the player screen and never reach the windows' handlers.
bool isPlayerKey(int key) {
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Space:
    case Qt::Key_M:
    case Qt::Key_F:
    case Qt::Key_F11:
    case Qt::Key_S:
    case Qt::Key_Escape: return true;
    default: return KeyHold::isSelectKey(key);
    }
}

// The parameters are taken by value so that the coroutine's frame keeps them across the wait for
// the dialog. A context already gone counts as a refusal.
QCoro::Task<bool> askPinOver(QPointer<QObject> context, std::shared_ptr<ParentalControl> parental) {
    if (!context) co_return false;
    const auto texts = S::of();
    const QString why = texts->parentalPinRequired(), title = texts->enterPin();
    const auto validator = PinDialog::parentalValidator(parental);
    co_return co_await PinDialog::show(context.data(), parental, validator, why, title);
}

} // namespace

// 3725.9 seconds become 3725, split into 1, 2 and 5, and read "1:02:05". Under an hour the hours
// are left out: 65 reads "01:05".
QString PlayerScreenController::formatTime(double seconds) {
    const qint64 total = wholeSeconds(seconds);
    const qint64 hours = total / 3600, minutes = total % 3600 / 60, secs = total % 60;
    const QString tail =
        QStringLiteral("%1:%2").arg(minutes, 2, 10, QLatin1Char('0')).arg(secs, 2, 10, QLatin1Char('0'));
    return hours > 0 ? QString::number(hours) + QLatin1Char(':') + tail : tail;
}

PlayerScreenController::PlayerScreenController(QObject* parent) : QObject(parent) {
    // The end of the application ends the viewing while the event loop can still carry its records: the
    // quit lets them reach the database before it closes it.
    if (auto* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &PlayerScreenController::dispose);
}

// Repeats nothing if the end of the application has already disposed the screen: the disposed_
// flag turns the second call away.
PlayerScreenController::~PlayerScreenController() { dispose(); }

// To be called before start(), which wires its own set only when none was given. A given set is
// used as it stands, so one without askParentalPin gets no default dialog and locked items are
// refused.
void PlayerScreenController::setDependencies(Dependencies dependencies) { deps_ = std::move(dependencies); }

void PlayerScreenController::setArgs(const QVariant& value) {
    // The arguments are fixed once started: the gate, the resume point, the next episode and the
    // final record all read args_ and must speak of the same item.
    if (started()) return;
    if (auto parsed = PlayerArgs::fromVariant(value)) {
        args_ = *parsed;
        Q_EMIT argsChanged();
    }
}

QObject* PlayerScreenController::manager() const { return player_.data(); }

QObject* PlayerScreenController::engine() const { return player_ ? player_->player() : nullptr; }

QString PlayerScreenController::nextUpTitle() const {
    if (!args_.episodeIndex) return {};
    const int next = *args_.episodeIndex + 1;
    // With three episodes, index 1 gives the title at 2, while index 2 gives an empty string.
    return next >= 0 && next < static_cast<int>(args_.episodes.size()) ? args_.episodes[next].title : QString();
}

// isInPip is an optional hook, so it is tested before it is called; without it the answer is
// false.
bool PlayerScreenController::pipActive() const { return deps_ && deps_->isInPip && deps_->isInPip(); }

bool PlayerScreenController::infoShown() const { return info_.totalBitrateKbps() > 0 || info_.width > 0; }

QString PlayerScreenController::fpsLabel() const {
    // Rounded to the nearest whole number, so 23.976 shows as "24fps". An unknown rate of 0 shows
    // nothing.
    return info_.fps > 0 ? QString::number(std::llround(info_.fps)) + QStringLiteral("fps") : QString();
}

// Needs deps_->clock, which start() checks before the first timer is made. The caller owns the
// timer, and this object as the connection's context ends the callback with it.
std::unique_ptr<ClockTimer> PlayerScreenController::makeTimer(std::function<void()> onTimeout) {
    auto timer = deps_->clock->createTimer();
    connect(timer.get(), &ClockTimer::timeout, this, std::move(onTimeout));
    return timer;
}

void PlayerScreenController::start(QObject* context) {
    if (started() || disposed_) return;
    if (!deps_) {
        deps_ = wiredDependencies<PlayerScreenController>();
        if (!deps_->askParentalPin)
            deps_->askParentalPin = [guard = QPointer<QObject>(context), parental = deps_->parental] {
                // A plain lambda that hands its captures on as arguments. The coroutine then holds
                // its own copies and doesn't depend on the closure still existing when the dialog
                // is answered.
                return askPinOver(guard, parental);
            };
    }
    // Without a player or a clock controller_ stays null, which handleKey() and dispose() take as
    // a screen that never started.
    if (!deps_->player || !deps_->clock) return;
    player_ = deps_->player;

    controller_ = std::make_unique<PlayerController>(player_, deps_->preferences, deps_->clock);
    controller_->setEpisodes(args_.episodes, args_.episodeIndex);
    // The controller's autoplay countdown and this class's next-up card both end in
    // moveToEpisode(), which lets the first of them through and ignores the other.
    controller_->setOnNextEpisode([this](int index) { moveToEpisode(index); });
    // The window may arrive before or after the start: setWindow() keeps it for this line, or
    // passes it on itself once the controller exists.
    if (window_) controller_->setWindow(window_);
    connect(controller_.get(), &PlayerController::changed, this, &PlayerScreenController::applyFit);
    // The controller's signal covers all its state and applyFit() picks out changes of mode. The
    // starting mode is announced by no signal, hence the direct call.
    applyFit();

    posterTimer_ = makeTimer([this] { hidePoster(); });
    // Counts down once a second. From 3 the ticks give 2, 1 and 0, and the third moves on. A tick
    // that finds the card hidden does nothing.
    nextUpTimer_ = makeTimer([this] {
        if (!nextUpShown_) return;
        --nextUpCountdown_;
        Q_EMIT nextUpChanged();
        if (nextUpCountdown_ <= 0) playNextNow();
    });
    infoTimer_ = makeTimer([this] { readStreamInfo(); });
    healthTimer_ = makeTimer([this] { checkHealth(); });

    connectPlayer();
    Q_EMIT startedChanged();
    // Loading from here on, also while the address is resolved and the PIN asked, before any open.
    Q_EMIT loadingChanged();

    // Must stay last. A QCoro task runs at once up to its first real wait, so with nothing locked
    // the stream is being opened before this call returns, and the controller, timers and
    // connections have to be in place.
    setUp(alive_, QPointer<QObject>(context));
}

// Copies the player's present state first, then follows its signals, because the player is shared
// and outlives the screen.
void PlayerScreenController::connectPlayer() {
    PlayerManager* p = player_;
    volume_ = p->volume();
    rate_ = PlayerManager::kSpeeds[p->speedIndex()];
    playing_ = p->isPlaying();
    // The controls were bound before this screen started, and a next episode opens on a player already
    // playing at the speed and volume the user left: nothing the player says would tell them.
    Q_EMIT volumeChanged();
    Q_EMIT rateChanged();
    Q_EMIT playingChanged();
    // Each screen holds the display for itself: the one before lets go of its own hold as it goes.
    if (deps_->displayAwake) deps_->displayAwake->hold(playing_);
    // Position, length and end are the file's own: none until it is opened (takeOwnFile).
    connect(p, &PlayerManager::positionChanged, this, [this](double seconds) {
        if (!ownFile_) return;
        position_ = seconds;
        Q_EMIT positionChanged();
        // Only a position that differs from the last one proves progress. While the player still
        // reports buffering, the waiting time is kept so that checkHealth() can go on raising the
        // level.
        if (seconds != lastHealthPosition_) {
            lastHealthPosition_ = seconds;
            if (!buffering_) {
                bufferingSince_.reset();
                setHealth(0);
            }
        }
    });
    connect(p, &PlayerManager::durationChanged, this, [this](double seconds) {
        if (!ownFile_) return;
        duration_ = seconds;
        Q_EMIT durationChanged();
    });
    connect(p, &PlayerManager::playingChanged, this, [this](bool playing) {
        playing_ = playing;
        if (deps_->displayAwake) deps_->displayAwake->hold(playing);
        if (playing && ended_) {
            // Played on after a seek back from the end.
            ended_ = false;
            Q_EMIT endedChanged();
        }
        // Comes after playing_ and ended_ are set, since updateViewing() decides from both whether
        // time is being watched.
        updateViewing();
        Q_EMIT playingChanged();
    });
    connect(p, &PlayerManager::bufferingChanged, this, [this](bool buffering) { onBuffering(buffering); });
    connect(p, &PlayerManager::rateChanged, this, [this](double rate) {
        rate_ = rate;
        Q_EMIT rateChanged();
    });
    connect(p, &PlayerManager::volumeChanged, this, [this](double volume) {
        volume_ = volume;
        Q_EMIT volumeChanged();
    });
    connect(p, &PlayerManager::firstFrame, this, [this] {
        if (!ownFile_) return;
        // Only a picture on screen makes this a viewing: a channel counts as watched from here.
        const bool first = !frameShown_;
        frameShown_ = true;
        hidePoster();
        updateViewing();
        // A picture again after the player reopened a stalled stream: it is no longer waiting.
        if (first || stalledReopens_ > 0) {
            stalledReopens_ = 0;
            Q_EMIT loadingChanged();
        }
        // Tied to the first frame of the screen, so that the picture returning after a reopen
        // doesn't announce the stream or mark the channel again.
        if (first && deps_->playback) deps_->playback->startStream(args_);
        if (!first || !deps_->recorder) return;
        if (args_.channelId) deps_->recorder->markChannelWatched(*args_.channelId);
        if (args_.movedOn) deps_->recorder->triggerSpecial(QStringLiteral("binge_series"));
    });
    connect(p, &PlayerManager::endReached, this, [this] {
        // A repeated end is dropped until playing on has cleared ended_.
        if (ended_ || !ownFile_) return;
        ended_ = true;
        updateViewing();
        // The end stays on screen with its controls, as a pause would.
        controller_->showControls();
        // Cancelled after the controls are shown, so that no pending hide takes them away at the
        // end.
        controller_->cancelHideTimer();
        Q_EMIT endedChanged();
        Q_EMIT loadingChanged();
    });
    connect(p, &PlayerManager::stalledReopen, this, [this] {
        if (!ownFile_) return;
        // Counts reopens since the last picture; the next frame sets it back to 0 and announces
        // the change in loading.
        ++stalledReopens_;
        Q_EMIT loadingChanged();
    });
    // Unlike position and end this doesn't wait for ownFile_: a failure that comes while the open
    // is still awaited has to reach the screen too.
    connect(p, &PlayerManager::playbackFailed, this, [this](const QString& text) {
        failed_ = true;
        errorText_ = S::of()->cannotOpenStream();
        errorDetail_ = text;
        updateViewing();
        // Nothing counts down over an error: the next episode waits for a retry that plays.
        if (nextUpTimer_) nextUpTimer_->stop();
        if (nextUpShown_) {
            nextUpShown_ = false;
            Q_EMIT nextUpChanged();
        }
        // The controller has a countdown of its own beside the next-up card, and both must be
        // halted.
        if (controller_->showAutoplayOverlay()) controller_->cancelAutoplay();
        controller_->showControls();
        controller_->cancelHideTimer();
        Q_EMIT failedChanged();
        Q_EMIT loadingChanged();
    });
}

// The gate comes first, so a refused item claims no session and opens nothing; the screen is only
// asked to leave.
QCoro::Task<> PlayerScreenController::setUp(std::shared_ptr<bool> alive, QPointer<QObject> context) {
    Q_UNUSED(context);
    const bool allowed = co_await passesParentalGate(alive);
    if (!*alive) co_return;
    if (!allowed) {
        Q_EMIT leaveRequested();
        co_return;
    }
    // Claimed before the open and kept, so that dispose() can tell whether the shared player is
    // still this screen's to stop.
    session_ = player_->claimSession();
    // Not awaited: the poster, the timers and the category lookup go on while the address is
    // resolved and the file opens.
    openStream(alive);
    startedAt_ = deps_->clock->nowMs();
    controller_->scheduleHide();

    // The poster needs both its tag and its address. It goes at the first frame, when buffering
    // ends or when this timer fires, whichever comes first.
    posterVisible_ = !args_.heroTag.isEmpty() && !args_.posterUrl.isEmpty();
    if (posterVisible_) {
        posterTimer_->start(kPosterDelay, false);
        Q_EMIT posterChanged();
    }
    // Read once by hand, as the timer brings its first reading only after a full period.
    readStreamInfo();
    infoTimer_->start(kStreamInfoPeriod, true);
    healthTimer_->start(kHealthPeriod, true);

    // A name given with the arguments wins. Otherwise it is looked up in the background, and if it
    // is still missing when the screen is disposed no minutes are recorded for the category.
    categoryName_ = args_.categoryName;
    if (categoryName_.isEmpty() && !args_.categoryId.isEmpty() && deps_->categoryName)
        resolveCategoryName(alive, args_.categoryId);
}

// Passes when nothing is locked or the item's category isn't among the locked ones. With "7"
// locked, an item of category "7" waits for the PIN, and one of "8" passes at once.
QCoro::Task<bool> PlayerScreenController::passesParentalGate(std::shared_ptr<bool> alive) {
    const QStringList locked = deps_->lockedCategories ? deps_->lockedCategories() : QStringList();
    if (locked.isEmpty()) co_return true;
    std::optional<QString> categoryId;
    if (!args_.categoryId.isEmpty()) {
        // The stored category is looked up only when the arguments name none and there is a
        // channel or movie id to find it by.
        categoryId = args_.categoryId;
    } else if (deps_->storedCategoryId && (args_.channelId || args_.vodId)) {
        try {
            categoryId = co_await deps_->storedCategoryId(args_);
        } catch (...) {
            // An unreadable row leaves the item ungated, as one without a category.
        }
        if (!*alive) co_return false;
    }
    if (!categoryId || !locked.contains(*categoryId)) co_return true;
    // A locked item with no means of asking for the PIN is refused, not let through.
    if (!deps_->askParentalPin) co_return false;
    const bool accepted = co_await deps_->askParentalPin();
    co_return *alive&& accepted;
}

QCoro::Task<> PlayerScreenController::openStream(std::shared_ptr<bool> alive) {
    QString address = args_.streamUrl;
    if (deps_->resolve) {
        try {
            address = co_await deps_->resolve(address);
        } catch (...) { address = args_.streamUrl; }
        // The user may have left or moved on during the wait. Opening now would put this file on
        // the shared player over the next screen's.
        if (!*alive || disposed_ || leftAt_) co_return;
    }
    // Kept for retry(), which reopens this address without resolving it again. While it is empty,
    // no resolving has finished.
    resolvedAddress_ = address;
    if (!player_) co_return;
    // The shared player keeps a pause from the screen before; a screen opens its stream playing. The
    // resume point goes with the open, so the first frame shown is already there.
    if (player_->player() && !player_->isPlaying()) player_->player()->play();
    co_await player_->play(address, startSeconds());
    // retry() can start a second run of this coroutine. The test of ownFile_ lets one of them take
    // the file, so the next-up listener is connected once.
    if (!*alive || disposed_ || leftAt_ || ownFile_) co_return;
    takeOwnFile();
}

void PlayerScreenController::takeOwnFile() {
    ownFile_ = true;
    // What the player holds now is what it opened for this screen (its figures start empty with it).
    position_ = player_->position();
    duration_ = player_->duration();
    Q_EMIT positionChanged();
    Q_EMIT durationChanged();
    // Buffering is followed from the start, so the two usually agree. Calling only on a difference
    // avoids a needless signal.
    if (player_->isBuffering() != buffering_) onBuffering(player_->isBuffering());
    // The cards that count down to the next episode go by this file's position and length only.
    startNextUpListener();
    controller_->startAutoplayListener();
}

QCoro::Task<> PlayerScreenController::resolveCategoryName(std::shared_ptr<bool> alive, QString categoryId) {
    std::optional<QString> name;
    try {
        name = co_await deps_->categoryName(categoryId);
    } catch (...) { co_return; }
    // A failed or empty lookup leaves the name as it was, without a signal.
    if (!*alive || !name || name->isEmpty()) co_return;
    categoryName_ = *name;
    Q_EMIT categoryNameChanged();
}

void PlayerScreenController::startNextUpListener() {
    if (!args_.episodeIndex || *args_.episodeIndex < 0) return;
    // The last episode gets no card: with three episodes, index 2 gives 3 >= 3.
    if (*args_.episodeIndex + 1 >= static_cast<int>(args_.episodes.size())) return;
    // A connection of its own, so that cancelNextUp() can drop the card while the main position
    // updates go on.
    nextUpSubscription_ = connect(player_, &PlayerManager::positionChanged, this, [this](double seconds) {
        // The two countdowns never start over each other: this card holds back while the
        // controller's overlay is up.
        if (nextUpShown_ || controller_->showAutoplayOverlay()) return;
        const double total = player_->duration();
        if (wholeSeconds(total) < 10) return;
        const qint64 remaining = static_cast<qint64>(std::trunc(total - seconds));
        // The card comes up within the last 30 whole seconds. With a length of 1800, position 1769
        // leaves 31 and is too early, 1769.5 is cut to 30 and shows it, and 1799.2 leaves 0 and is
        // too late.
        if (remaining < 1 || remaining > 30) return;
        nextUpShown_ = true;
        nextUpCountdown_ = kNextUpSeconds;
        nextUpTimer_->start(std::chrono::seconds(1), true);
        Q_EMIT nextUpChanged();
    });
}

void PlayerScreenController::playNextNow() {
    if (nextUpTimer_) nextUpTimer_->stop();
    if (args_.episodeIndex) moveToEpisode(*args_.episodeIndex + 1);
}

void PlayerScreenController::cancelNextUp() {
    if (nextUpTimer_) nextUpTimer_->stop();
    // Dropped even when no card is up, so that the position updates that follow can't bring it up
    // again for this episode.
    disconnect(nextUpSubscription_);
    if (!nextUpShown_) return;
    nextUpShown_ = false;
    Q_EMIT nextUpChanged();
}

void PlayerScreenController::moveToEpisode(int index) {
    // Once leftAt_ is set further calls do nothing, so a key press and a countdown ending together
    // move on once.
    if (disposed_ || leftAt_ || index < 0 || index >= static_cast<int>(args_.episodes.size())) return;
    const PlayerArgs& entry = args_.episodes[index];
    // Built field by field: the season list and the index come from this screen, the rest from the
    // entry. The entry's resume point and poster are not taken over.
    PlayerArgs next;
    next.streamUrl = entry.streamUrl;
    next.title = entry.title;
    next.isLive = entry.isLive;
    next.channelId = entry.channelId;
    next.logoUrl = entry.logoUrl;
    next.vodId = entry.vodId;
    next.episodeId = entry.episodeId;
    next.categoryId = entry.categoryId;
    next.categoryName = entry.categoryName;
    next.episodes = args_.episodes;
    next.episodeIndex = index;
    // True only for the episode directly after this one: from 3 to 4, but not from 3 to 5 or back
    // to 2.
    next.movedOn = args_.episodeIndex && index == *args_.episodeIndex + 1;

    // The outgoing episode's figures are taken now, before the next file opens on the shared player,
    // and this screen stops listening to it.
    leftAt_ = deps_->clock->nowMs();
    // dispose() uses this figure later, when the shared player may already be at the next
    // episode's position.
    leftPosition_ = ownFile_ && player_ ? player_->position() : position_;
    // With leftAt_ set this closes the running span, so loading the next episode isn't counted as
    // watching this one.
    updateViewing();
    for (auto* timer : {posterTimer_.get(), nextUpTimer_.get()})
        if (timer) timer->stop();
    if (player_) disconnect(player_, nullptr, this, nullptr);
    Q_EMIT replaceRequested(next.toVariant());
}

// Gives the shape of the box to draw the video in, or 0 when the mode asks for none. A mode's
// fixed ratio comes first.
double PlayerScreenController::boxAspectRatio() const {
    if (!controller_) return 0;
    const auto& mode = PlayerController::kFitModes[controller_->fitModeIndex()];
    if (mode.aspectRatio > 0) return mode.aspectRatio;
    // Fit to width uses the video's own size once known: 1920 by 1080 gives about 1.78. The test
    // of both sides also keeps a zero height out of the division.
    if (mode.fit == PlayerController::Fit::FitWidth && info_.width > 0 && info_.height > 0)
        return static_cast<double>(info_.width) / info_.height;
    return 0;
}

void PlayerScreenController::applyFit() {
    const int index = controller_->fitModeIndex();
    // Returns before noting the index when there is no engine yet, so a later change signal tries
    // the same mode again.
    if (index == appliedFit_ || !player_ || !player_->player()) return;
    appliedFit_ = index;
    const auto& mode = PlayerController::kFitModes[index];
    PlayerEngine* engine = player_->player();
    using Fit = PlayerController::Fit;
    // All three properties are written for each mode, so that nothing of the mode before remains.
    engine->setProperty(QStringLiteral("keepaspect"),
                        mode.fit == Fit::Fill ? QStringLiteral("no") : QStringLiteral("yes"));
    engine->setProperty(QStringLiteral("panscan"),
                        mode.fit == Fit::Cover ? QStringLiteral("1.0") : QStringLiteral("0.0"));
    // The label itself is sent as the ratio, so the label of a mode with a fixed ratio must be
    // text the engine can read, in the form "16:9".
    engine->setProperty(QStringLiteral("video-aspect-override"),
                        mode.aspectRatio > 0 ? QString::fromLatin1(mode.label) : QStringLiteral("no"));
    Q_EMIT fitChanged();
}

// Opens or closes a span of watching, and is to be called after a change to the flags below.
// Repeated calls with the same state change nothing. A first frame at 1000 ms and a pause at 61000
// ms add 60000.
void PlayerScreenController::updateViewing() {
    if (!deps_ || !deps_->clock) return;
    const bool watching = frameShown_ && playing_ && !failed_ && !ended_ && !leftAt_ && !disposed_;
    const qint64 now = deps_->clock->nowMs();
    if (watching && !watchingSince_) {
        watchingSince_ = now;
    } else if (!watching && watchingSince_) {
        // A clock set back during the span adds nothing instead of taking time away.
        watchedMs_ += std::max<qint64>(0, now - *watchingSince_);
        watchingSince_.reset();
    }
}

// Adds the span still open to the closed ones and cuts to whole seconds: 59999 ms give 59.
qint64 PlayerScreenController::watchedSeconds() const {
    qint64 ms = watchedMs_;
    if (watchingSince_ && deps_ && deps_->clock) ms += std::max<qint64>(0, deps_->clock->nowMs() - *watchingSince_);
    return ms / 1000;
}

double PlayerScreenController::startSeconds() const {
    return args_.startPosition && *args_.startPosition > 0 ? *args_.startPosition : 0.0;
}

void PlayerScreenController::hidePoster() {
    if (posterTimer_) posterTimer_->stop();
    if (!posterVisible_) return;
    posterVisible_ = false;
    Q_EMIT posterChanged();
}

void PlayerScreenController::onBuffering(bool buffering) {
    buffering_ = buffering;
    if (buffering) {
        // Keeps the first moment: a repeated report of buffering must not restart the wait that
        // checkHealth() measures.
        if (!bufferingSince_) bufferingSince_ = deps_->clock->nowMs();
    } else {
        bufferingSince_.reset();
        setHealth(0);
        hidePoster();
    }
    Q_EMIT bufferingChanged();
}

void PlayerScreenController::checkHealth() {
    if (!bufferingSince_) return;
    const qint64 elapsed = deps_->clock->nowMs() - *bufferingSince_;
    // Both limits are exclusive: 2000 ms is still level 0, 3500 ms is 1, and 5001 ms is 2.
    setHealth(elapsed > 5000 ? 2 : elapsed > 2000 ? 1 : 0);
}

void PlayerScreenController::setHealth(int level) {
    if (level == healthLevel_) return;
    healthLevel_ = level;
    Q_EMIT healthChanged();
}

void PlayerScreenController::readStreamInfo() {
    if (!player_) return;
    const StreamInfo info = player_->getStreamInfo();
    if (info == info_) return;
    // boxAspectRatio() depends on the size, so a new size changes the fit even when the mode stays
    // the same.
    const bool sizeChanged = info.width != info_.width || info.height != info_.height;
    info_ = info;
    Q_EMIT streamInfoChanged();
    if (sizeChanged) Q_EMIT fitChanged();
}

void PlayerScreenController::setWindow(QObject* window) {
    auto* w = qobject_cast<QWindow*>(window);
    // The same window again is ignored, which keeps its state from being connected twice and a
    // minimise from toggling playback back on.
    if (!w || w == window_) return;
    window_ = w;
    if (controller_) controller_->setWindow(w);
    // Minimised counts as the app being put away: playback pauses and stays paused on return.
    connect(w, &QWindow::windowStateChanged, this, [this](Qt::WindowState state) {
        if (state == Qt::WindowMinimized && playing_ && player_ && !disposed_) player_->togglePlayPause();
    });
}

bool PlayerScreenController::handleKey(int key, int modifiers, bool autoRepeat, bool pressed) {
    if (!controller_ || disposed_) return false;
    const QKeyEvent event(pressed ? QEvent::KeyPress : QEvent::KeyRelease, key, Qt::KeyboardModifiers(modifiers),
                          QString(), autoRepeat);
    if (controller_->handleKeyEvent(event)) {
        Q_EMIT leaveRequested();
        return true;
    }
    // The player's keys are claimed even when the controller did nothing with them, and their
    // releases too.
    return isPlayerKey(key);
}

void PlayerScreenController::retry() {
    if (!player_ || disposed_) return;
    failed_ = false;
    errorText_.clear();
    errorDetail_.clear();
    Q_EMIT failedChanged();
    Q_EMIT loadingChanged();
    controller_->scheduleHide();
    // An empty address means the first resolving hasn't finished, so the whole opening is run.
    // Otherwise the known address is opened again from the resume point in the arguments.
    if (resolvedAddress_.isEmpty()) {
        openStream(alive_);
    } else {
        player_->play(resolvedAddress_, startSeconds());
    }
}

void PlayerScreenController::togglePlayPause() {
    if (!player_) return;
    controller_->showControls();
    player_->togglePlayPause();
}

void PlayerScreenController::seekForward(double step) {
    if (!player_) return;
    controller_->showControls();
    player_->seekForward(step);
}

void PlayerScreenController::seekBackward(double step) {
    if (!player_) return;
    controller_->showControls();
    player_->seekBackward(step);
}

void PlayerScreenController::seekTo(double seconds) {
    // Unlike the stepped seeks, this leaves the controls as they are.
    if (player_) player_->seekTo(seconds);
}

void PlayerScreenController::setVolume(double volume) {
    if (!player_) return;
    controller_->showControls();
    player_->setVolume(std::clamp(volume, 0.0, 100.0));
}

void PlayerScreenController::toggleMute() {
    if (!player_) return;
    controller_->showControls();
    player_->toggleMute();
}

void PlayerScreenController::cycleSpeed() {
    if (!player_) return;
    controller_->showControls();
    rate_ = player_->cycleSpeed();
    Q_EMIT rateChanged();
}

void PlayerScreenController::resetSpeed() {
    if (!player_) return;
    controller_->showControls();
    player_->resetSpeed();
    // Read back from the player instead of assuming which entry of kSpeeds is the normal one.
    rate_ = PlayerManager::kSpeeds[player_->speedIndex()];
    Q_EMIT rateChanged();
}

void PlayerScreenController::togglePip() {
    if (!deps_ || !deps_->togglePip) return;
    deps_->togglePip();
    // Asked after the toggle, so entering picture-in-picture counts and leaving it doesn't.
    if (pipActive() && deps_->recorder) deps_->recorder->triggerSpecial(QStringLiteral("pip_mode"));
    Q_EMIT pipChanged();
    if (controller_) controller_->showControls();
}

void PlayerScreenController::dispose() {
    if (disposed_) return;
    disposed_ = true;
    *alive_ = false;
    // A screen that never started has no timers to stop, nothing to record and no hold on the
    // player.
    if (!controller_) return;
    disconnect(nextUpSubscription_);
    for (auto* timer : {posterTimer_.get(), nextUpTimer_.get(), infoTimer_.get(), healthTimer_.get()})
        if (timer) timer->stop();
    controller_->dispose();
    // With disposed_ already true this closes the last span, so watchedSeconds() below has the
    // full time.
    updateViewing();

    // The position is read before the player is stopped. A file that played to its end is finished: the
    // next open starts from the beginning, whatever length the provider declared for it.
    const double position = ended_                ? 0.0
                            : leftPosition_       ? *leftPosition_
                            : ownFile_ && player_ ? player_->position()
                                                  : position_;
    // A stop within the first ten whole seconds isn't saved: 10.9 is cut to 10 and skipped, 11 is
    // kept. A finished movie is saved with 0.
    if (args_.vodId && (ended_ || wholeSeconds(position) > 10) && deps_->recorder)
        deps_->recorder->saveVodPosition(*args_.vodId, wholeSeconds(position));
    // Viewing time, not time on the screen: a load that never showed a frame records nothing.
    if (startedAt_ && frameShown_) recordSession(watchedSeconds(), wholeSeconds(position));
    if (player_) {
        disconnect(player_, nullptr, this, nullptr);
        // The next screen may have claimed the shared player by now, and stopping it then would
        // cut off the new stream.
        if (session_ != 0 && player_->holdsSession(session_)) player_->stop();
    }
    if (deps_->isInPip && deps_->isInPip() && deps_->exitPip) deps_->exitPip();
    if (deps_->displayAwake) deps_->displayAwake->hold(false);
}

void PlayerScreenController::recordSession(qint64 seconds, qint64 positionSecs) {
    if (!deps_->recorder) return;
    if (seconds < kMinimumSessionSecs) {
        // Said, so that a viewing missing from the history can be told from one that was lost.
        klog::line(QStringLiteral("[Player] Viewing of \"%1\" not recorded: %2 s watched, under %3 s")
                       .arg(args_.title)
                       .arg(seconds)
                       .arg(kMinimumSessionSecs));
        return;
    }
    PlaybackRecorder& recorder = *deps_->recorder;
    const QString contentId = args_.contentId();
    // Rounded up to started minutes: 60 seconds give 1, 61 give 2.
    const qint64 minutes = (seconds + 59) / 60;
    // A trailer (neither a channel, a movie nor an episode) is no viewing of the catalogue's.
    const QString type = args_.isLive || args_.channelId         ? QStringLiteral("live")
                         : args_.vodId                           ? QStringLiteral("vod")
                         : args_.episodeId || args_.episodeIndex ? QStringLiteral("series")
                                                                 : QString();
    // Leaves before the first call to the recorder, so an item of no known kind enters neither the
    // history nor the achievements.
    if (type.isEmpty()) return;
    recorder.recordSession(contentId, args_.title, seconds, type);
    if (!categoryName_.isEmpty()) recorder.recordCategoryMinutes(categoryName_, minutes);
    recorder.recordAchievements(contentId, args_.categoryId.isEmpty() ? QStringLiteral("unknown") : args_.categoryId,
                                categoryName_.isEmpty() ? std::nullopt : std::optional<QString>(categoryName_), minutes,
                                args_.isLive);
    // No hook and no active sub-profile both become -1. The history entry is then skipped, while
    // the session and achievements above are already recorded.
    const qint64 subProfileId = deps_->activeSubProfileId ? deps_->activeSubProfileId().value_or(-1) : -1;
    if (subProfileId <= 0) return;
    recorder.upsertHistory(subProfileId, contentId, type, seconds,
                           args_.logoUrl.isEmpty() ? std::nullopt : std::optional<QString>(args_.logoUrl), args_.title,
                           positionSecs);
}
