/*
 * Stands between the search field and the search controller. Text arrives through typed, which
 * waits for a pause, or through submit, which acts at once; both first let checkHiddenWord take
 * the text for an effect, and what it leaves goes on as a query. Answers come back through
 * onState, which fills the row model before telling the screen. Each effect has a flag and a timer
 * that ends it, and the timers exist only after setDependencies has run.
 */
#include "features/search/presentation/search_screen_controller.h"

#include "core/gamification/achievement_tracker.h"
#include "core/state/player_args.h"
#include "features/live/domain/channel_player_args.h"
#include "features/search/presentation/search_bloc.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/preferences_store.h"

SearchScreenController::SearchScreenController(QObject* parent) : QObject(parent) {}

SearchScreenController::~SearchScreenController() {
    // Timers go before the clock they came from; the controller is closed with the screen.
    typing_.reset();
    rainbow_.reset();
    static_.reset();
    glitch_.reset();
    if (bloc_) bloc_->close();
}

// May be called again with other dependencies. The old controller is disconnected first, so its
// late states no longer reach onState, and the old timers are destroyed while clock_ still holds
// the clock that made them.
void SearchScreenController::setDependencies(Dependencies dependencies) {
    if (bloc_) disconnect(bloc_.get(), nullptr, this, nullptr);
    typing_.reset();
    rainbow_.reset();
    static_.reset();
    glitch_.reset();
    bloc_ = std::move(dependencies.bloc);
    preferences_ = std::move(dependencies.preferences);
    clock_ = dependencies.clock ? std::move(dependencies.clock) : Clock::system();
    achievements_ = std::move(dependencies.achievements);

    typing_ = clock_->createTimer();
    // The text is read when the timer fires, not when it starts, so the latest typed text counts.
    // A hidden word is therefore recognised while typing too, without a submit, and is then not
    // searched.
    connect(typing_.get(), &ClockTimer::timeout, this, [this] {
        if (!checkHiddenWord(pendingText_)) sendQuery(pendingText_);
    });
    rainbow_ = clock_->createTimer();
    connect(rainbow_.get(), &ClockTimer::timeout, this, [this] {
        rainbowActive_ = false;
        Q_EMIT effectsChanged();
    });
    static_ = clock_->createTimer();
    connect(static_.get(), &ClockTimer::timeout, this, [this] {
        staticActive_ = false;
        Q_EMIT effectsChanged();
    });
    glitch_ = clock_->createTimer();
    connect(glitch_.get(), &ClockTimer::timeout, this, &SearchScreenController::dismissGlitch);

    if (bloc_) connect(bloc_.get(), &SearchBloc::stateChanged, this, &SearchScreenController::onState);
    loadRecentSearches();
}

void SearchScreenController::componentComplete() {
    // Dependencies given before completion are kept. If the wired ones hold no search controller,
    // nothing is set up and the timers stay null, which is why other methods test them first.
    if (bloc_) return;
    Dependencies dependencies = wiredDependencies<SearchScreenController>();
    if (dependencies.bloc) setDependencies(std::move(dependencies));
}

void SearchScreenController::loadRecentSearches() {
    QStringList stored;
    if (preferences_ && preferences_->contains(QString::fromLatin1(kRecentKey))) {
        // Anything but a list of texts (an older or damaged value) reads as no recent searches.
        if (const auto list = preferences_->getStringList(QString::fromLatin1(kRecentKey))) stored = *list;
        else klog::line(QStringLiteral("[Search] Stored recent searches are not a list; read as empty"));
    }
    // An unchanged list raises no signal, so views bound to it are not rebuilt for nothing.
    if (stored == recent_) return;
    recent_ = stored;
    Q_EMIT recentSearchesChanged();
}

LoadStatus::Value SearchScreenController::status() const {
    switch (bloc_ ? bloc_->state().kind() : SearchState::Kind::idle) {
    case SearchState::Kind::idle: return LoadStatus::Initial;
    case SearchState::Kind::loading: return LoadStatus::Loading;
    case SearchState::Kind::success: return LoadStatus::Success;
    case SearchState::Kind::error: return LoadStatus::Error;
    }
    return LoadStatus::Initial;
}

QString SearchScreenController::errorMessage() const { return bloc_ ? bloc_->state().message() : QString(); }

int SearchScreenController::hiddenMatches() const {
    return bloc_ && bloc_->state().kind() == SearchState::Kind::success ? bloc_->state().hiddenMatches() : 0;
}

bool SearchScreenController::hiddenMatchesCut() const {
    return bloc_ && bloc_->state().kind() == SearchState::Kind::success && bloc_->state().hiddenMatchesCut();
}

// The rows change before stateChanged, so a screen reacting to the new status already reads the
// matching model. Loading and error states empty the list as well; the row check spares an empty
// model a needless countChanged.
void SearchScreenController::onState(const SearchState& state) {
    if (state.kind() == SearchState::Kind::success) results_.setResults(state);
    else if (results_.rowCount() > 0) results_.clear();
    Q_EMIT stateChanged();
}

// Each call restarts the delay: text typed at 0 ms and again at 200 ms leads to one query at 500
// ms. Blank text does not wait; it cancels the pending query, hides the 404 page and clears the
// search at once.
void SearchScreenController::typed(const QString& text) {
    if (!typing_) return;
    typing_->stop();
    if (!text.trimmed().isEmpty()) {
        pendingText_ = text;
        typing_->start(kTypingDelay, false);
        return;
    }
    setGlitch(false);
    sendCleared();
}

void SearchScreenController::submit(const QString& text) {
    // Without this stop, the text still waiting from typing would be sent a second time after the
    // submit.
    if (typing_) typing_->stop();
    if (checkHiddenWord(text)) return;
    addRecentSearch(text);
    sendQuery(text);
}

void SearchScreenController::closeSearch() {
    if (typing_) typing_->stop();
    // Noted before the flags are reset, so that closing with several effects on emits
    // effectsChanged once, and closing with none emits nothing.
    const bool changed = glitchShown_ || rainbowActive_ || staticActive_;
    glitchShown_ = rainbowActive_ = staticActive_ = false;
    if (glitch_) glitch_->stop();
    if (changed) Q_EMIT effectsChanged();
    sendCleared();
}

void SearchScreenController::dismissGlitch() {
    // Both a tap and the timer end here. Whichever comes second finds the page gone and does not
    // clear the field again.
    if (!glitchShown_) return;
    setGlitch(false);
    Q_EMIT fieldClearRequested();
    sendCleared();
}

// Moves the flag and the timer together: showing starts the 5 s, hiding stops them, so an earlier
// page's timer cannot cut a later one short. Asking for the current value does nothing.
void SearchScreenController::setGlitch(bool shown) {
    if (glitchShown_ == shown) return;
    glitchShown_ = shown;
    if (glitch_) {
        if (shown) glitch_->start(kGlitchTime, false);
        else glitch_->stop();
    }
    Q_EMIT effectsChanged();
}

// Returns true when the text started an effect and must not be searched or stored. Spaces around
// it and letter case do not matter, so " Rainbow " counts. A word whose effect is already on
// returns false and is treated as ordinary text.
bool SearchScreenController::checkHiddenWord(const QString& text) {
    const QString word = text.trimmed().toLower();
    if (word == QLatin1String("404") && !glitchShown_) {
        setGlitch(true);
        trigger(QStringLiteral("easter_404"));
        return true;
    }
    // Any other text ends the 404 page, and is then still checked for the remaining words.
    if (glitchShown_ && word != QLatin1String("404")) setGlitch(false);
    if (word == QLatin1String("rainbow") && !rainbowActive_) {
        rainbowActive_ = true;
        Q_EMIT effectsChanged();
        Q_EMIT rainbowRequested();
        trigger(QStringLiteral("easter_rainbow"));
        if (rainbow_) rainbow_->start(kRainbowTime, false);
        return true;
    }
    // Both words share one flag, so "snow" entered while "static" is running is an ordinary
    // search.
    if ((word == QLatin1String("static") || word == QLatin1String("snow")) && !staticActive_) {
        staticActive_ = true;
        Q_EMIT effectsChanged();
        Q_EMIT tvStaticRequested();
        trigger(QStringLiteral("easter_static"));
        if (static_) static_->start(kStaticTime, false);
        return true;
    }
    return false;
}

void SearchScreenController::trigger(const QString& achievement) {
    // A missing tracker or a failing trigger never stops the effect.
    reportAchievementEvent(achievements_, achievement);
}

// Keeps the newest search first, without duplicates. With a1, b2, c3, d4, e5 stored, searching c3
// gives c3, a1, b2, d4, e5, while a new f6 goes in front and drops e5. Texts under two characters
// after trimming are not kept, and texts differing in case are separate entries.
void SearchScreenController::addRecentSearch(const QString& text) {
    const QString entry = text.trimmed();
    if (entry.size() < 2) return;
    QStringList list = recent_;
    list.removeAll(entry);
    list.prepend(entry);
    list = list.mid(0, kRecentMax);
    recent_ = list;
    Q_EMIT recentSearchesChanged();
    if (preferences_) preferences_->setStringList(QString::fromLatin1(kRecentKey), recent_);
}

void SearchScreenController::clearRecentSearches() {
    recent_.clear();
    Q_EMIT recentSearchesChanged();
    if (preferences_) preferences_->remove(QString::fromLatin1(kRecentKey));
}

void SearchScreenController::sendQuery(const QString& text) {
    if (bloc_) bloc_->add(SearchQueryChanged{text});
}

void SearchScreenController::sendCleared() {
    if (bloc_) bloc_->add(SearchCleared{});
}

QVariant SearchScreenController::playerArgs(int row) const {
    const Channel* channel = results_.channelAt(row);
    if (!channel) return {};
    PlayerArgs args = channelPlayerArgs(*channel);
    args.categoryId = channel->categoryId;
    return args.toVariant();
}

// vodAt and seriesAt give null for headers and for other kinds, so at most one branch matches;
// channels and headers fall through to the empty string.
QString SearchScreenController::location(int row) const {
    if (const VodItem* movie = results_.vodAt(row)) return QStringLiteral("/vod/") + movie->id;
    if (const Series* series = results_.seriesAt(row)) return QStringLiteral("/series/") + series->id;
    return {};
}
