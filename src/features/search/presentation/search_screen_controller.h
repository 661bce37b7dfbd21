#pragma once

#include "features/search/presentation/search_result_model.h"
#include "shared/load_status.h"
#include "shared/wiring.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>

class AchievementTracker;
class Clock;
class ClockTimer;
class PreferencesStore;
class SearchBloc;
class SearchState;

// The search screen's side of its controller: the typing delay, the recent searches, the hidden words
// and the results list. The effects of the hidden words are asked for through `rainbowRequested` and
// `tvStaticRequested` (the screen runs them); the 404 page is `glitchShown`.
class SearchScreenController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    // Initial while nothing is searched (again after the field is cleared), Loading, Success or Error.
    Q_PROPERTY(LoadStatus::Value status READ status NOTIFY stateChanged FINAL)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY stateChanged FINAL)
    // Matches left out because their category is hidden (0 outside a result).
    Q_PROPERTY(int hiddenMatches READ hiddenMatches NOTIFY stateChanged FINAL)
    // The searches stopped at their limit: "more than" that many (see SearchState::hiddenMatchesCut).
    Q_PROPERTY(bool hiddenMatchesCut READ hiddenMatchesCut NOTIFY stateChanged FINAL)
    Q_PROPERTY(SearchResultModel* results READ results CONSTANT FINAL)
    Q_PROPERTY(QStringList recentSearches READ recentSearches NOTIFY recentSearchesChanged FINAL)
    Q_PROPERTY(bool glitchShown READ glitchShown NOTIFY effectsChanged FINAL)
    Q_PROPERTY(bool rainbowActive READ rainbowActive NOTIFY effectsChanged FINAL)
    Q_PROPERTY(bool staticActive READ staticActive NOTIFY effectsChanged FINAL)
public:
    static constexpr auto kRecentKey = "recent_searches";
    static constexpr int kRecentMax = 5;
    static constexpr std::chrono::milliseconds kTypingDelay{300};
    static constexpr std::chrono::milliseconds kRainbowTime{7000};
    static constexpr std::chrono::milliseconds kStaticTime{6000};
    static constexpr std::chrono::milliseconds kGlitchTime{5000};

    struct Dependencies {
        std::shared_ptr<SearchBloc> bloc;
        std::shared_ptr<PreferencesStore> preferences;
        // The system clock when empty.
        std::shared_ptr<Clock> clock;
        std::shared_ptr<AchievementTracker> achievements;
    };

    explicit SearchScreenController(QObject* parent = nullptr);
    ~SearchScreenController() override;

    // Tests give their own; a screen made by QML asks for a new controller and the services when it
    // completes, and stays idle without a controller.
    void setDependencies(Dependencies dependencies);

    LoadStatus::Value status() const;
    QString errorMessage() const;
    int hiddenMatches() const;
    bool hiddenMatchesCut() const;
    SearchResultModel* results() { return &results_; }
    QStringList recentSearches() const { return recent_; }
    bool glitchShown() const { return glitchShown_; }
    bool rainbowActive() const { return rainbowActive_; }
    bool staticActive() const { return staticActive_; }

    // Every change of the field's text.
    Q_INVOKABLE void typed(const QString& text);
    // The keyboard's search action, the search button, or a recent-search chip.
    Q_INVOKABLE void submit(const QString& text);
    // The close button: the field is emptied by the screen.
    Q_INVOKABLE void closeSearch();
    // The 404 page's dismissal (a tap or its 5 s).
    Q_INVOKABLE void dismissGlitch();
    Q_INVOKABLE void clearRecentSearches();

    // What activating a result row opens: player arguments for a channel, else none.
    Q_INVOKABLE QVariant playerArgs(int row) const;
    // "/vod/<id>" or "/series/<id>" for a movie or series row, else "".
    Q_INVOKABLE QString location(int row) const;

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void stateChanged();
    void recentSearchesChanged();
    void effectsChanged();
    void rainbowRequested();
    void tvStaticRequested();
    // The field must be emptied (the 404 page went).
    void fieldClearRequested();

private:
    void onState(const SearchState& state);
    bool checkHiddenWord(const QString& text);
    void addRecentSearch(const QString& text);
    void trigger(const QString& achievement);
    void sendQuery(const QString& text);
    void sendCleared();
    void setGlitch(bool shown);
    void loadRecentSearches();

    std::shared_ptr<SearchBloc> bloc_;
    std::shared_ptr<PreferencesStore> preferences_;
    std::shared_ptr<Clock> clock_;
    std::shared_ptr<AchievementTracker> achievements_;
    // After the clock: a timer must not outlive it.
    std::unique_ptr<ClockTimer> typing_, rainbow_, static_, glitch_;
    QString pendingText_;
    SearchResultModel results_;
    QStringList recent_;
    bool glitchShown_ = false;
    bool rainbowActive_ = false;
    bool staticActive_ = false;
};

template <>
SearchScreenController::Dependencies wiredDependencies<SearchScreenController>();
