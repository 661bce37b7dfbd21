/*
 * Runs one stream on an engine the cell owns, and turns the engine's signals into the buffering,
 * loading and failed states QML reads. Opening resolves the address first, checks its scheme, then
 * passes it to the engine. A failure from any of these paths sets the same lasting flag, and
 * giving up the engine ends the cell's use.
 */
#include "features/player/presentation/multi_screen_cell.h"

#include "core/player/player_engine.h"
#include "core/player/subtitle_style.h"
#include "core/utils/playable_schemes.h"
#include "platform/log.h"

MultiScreenCell::MultiScreenCell(PlayerArgs args, std::unique_ptr<PlayerEngine> engine, QObject* parent)
    : QObject(parent), args_(std::move(args)), engine_(std::move(engine)) {
    // A cell made without an engine counts as disposed from the start: it is not loading, and
    // open() hands nothing on.
    if (!engine_) return;
    // The cells keep one subtitle look whatever the user chose for the single player.
    const SubtitleConfiguration look = SubtitleStylePreference::configurationFor(
        SubtitleFontSize::medium, SubtitleColor::white, SubtitleBackground::semiTransparent);
    for (const auto& [name, value] : look.mpvOptions()) engine_->setProperty(name, value);
    // Takes the engine's present value before subscribing, as the signal reports only later
    // changes.
    buffering_ = engine_->buffering();
    connect(engine_.get(), &PlayerEngine::bufferingChanged, this, [this](bool buffering) {
        if (buffering_ == buffering) return;
        buffering_ = buffering;
        Q_EMIT bufferingChanged();
    });
    connect(engine_.get(), &PlayerEngine::firstFrame, this, [this] {
        // Only the first frame counts, so both signals go out at most once per cell.
        if (frameShown_) return;
        frameShown_ = true;
        Q_EMIT stateChanged();
        Q_EMIT firstFrame();
    });
    connect(engine_.get(), &PlayerEngine::loadFailed, this, &MultiScreenCell::fail);
    connect(engine_.get(), &PlayerEngine::playbackBroken, this, &MultiScreenCell::fail);
}

void MultiScreenCell::fail() {
    if (failed_) return;
    failed_ = true;
    Q_EMIT stateChanged();
}

// Uses release() rather than dispose(), so the cell sends no property signals of its own while
// being destroyed.
MultiScreenCell::~MultiScreenCell() {
    *alive_ = false;
    release();
}

QObject* MultiScreenCell::player() const { return engine_.get(); }

QCoro::Task<> MultiScreenCell::open(Resolver resolve) {
    auto alive = alive_;
    QString address = args_.streamUrl;
    if (resolve) {
        try {
            address = co_await resolve(address);
        } catch (...) { address = args_.streamUrl; }
    }
    // The wait may have outlasted the cell or its engine. The shared flag comes first because
    // engine_ is itself part of the cell.
    if (!*alive || !engine_) co_return;
    if (!PlayableSchemes::isAllowed(address)) {
        klog::line(QStringLiteral("[Player] Multi-screen cell refused an address outside the playable schemes"));
        fail();
        co_return;
    }
    engine_->open(address);
}

void MultiScreenCell::setVolume(double volume) {
    if (engine_) engine_->setVolume(volume);
}

void MultiScreenCell::release() {
    if (!engine_) return;
    engine_->stop();
    // Disconnected before the engine is freed, so nothing it emits while going down reaches the
    // cell.
    disconnect(engine_.get(), nullptr, this, nullptr);
    engine_.reset();
}

void MultiScreenCell::dispose() {
    if (!engine_) return;
    release();
    // With the engine gone no signal would clear this flag, and the spinner would stay on.
    if (buffering_) {
        buffering_ = false;
        Q_EMIT bufferingChanged();
    }
    Q_EMIT playerChanged();
    Q_EMIT stateChanged();
}
