#pragma once

#include "features/home/presentation/home_list_models.h"
#include "features/home/presentation/home_view_rules.h"
#include "shared/effects/konami_code_tracker.h"
#include "shared/load_status.h"
#include "shared/wiring.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class AuthSession;
class Clock;
class DohResolver;
class HomeBloc;
class HomeState;
class PreferencesStore;

// The home screen's side of its controller: the state's kind and lists as models, the greeting, date and
// 13:37 texts (worked out again at each redraw, that is each new state), and the hidden inputs: title taps,
// arrow keys and swipes. The arrows are watched ahead of every item of the window, so they reach the
// direction tracker whichever card has the focus; no key is ever consumed.
class HomeScreenController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    // Loading, Success once the rows are ready, or Error.
    Q_PROPERTY(LoadStatus::Value status READ status NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool isDemoMode READ isDemoMode NOTIFY stateChanged FINAL)
    // Nothing watched, in progress or featured: the welcome block shows.
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY stateChanged FINAL)
    Q_PROPERTY(HomeVodListModel* continueWatching READ continueWatching CONSTANT FINAL)
    Q_PROPERTY(HomeChannelListModel* recentChannels READ recentChannels CONSTANT FINAL)
    Q_PROPERTY(HomeVodListModel* featuredVod READ featuredVod CONSTANT FINAL)
    Q_PROPERTY(HomeSectionListModel* recommendations READ recommendations CONSTANT FINAL)
    Q_PROPERTY(bool leetTime READ leetTime NOTIFY redrawn FINAL)
    Q_PROPERTY(QString title READ title NOTIFY redrawn FINAL)
    Q_PROPERTY(QString greeting READ greeting NOTIFY redrawn FINAL)
    Q_PROPERTY(QString dateLine READ dateLine NOTIFY redrawn FINAL)
    // The item whose window's arrow keys feed the tracker, while it is visible.
    Q_PROPERTY(QQuickItem* keyScope READ keyScope WRITE setKeyScope NOTIFY keyScopeChanged FINAL)
    // Whether the screen is on show (the changelog waits for it).
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged FINAL)
public:
    static constexpr auto kProductTitle = "Korvalune";
    static constexpr auto kLeetTitle = "K0RV4LUN3";
    static constexpr int kChangelogDelayMs = 800;

    struct Dependencies {
        std::shared_ptr<HomeBloc> bloc;
        // The system clock when empty.
        std::shared_ptr<Clock> clock;
        // Receives the ids of the hidden achievements.
        std::function<void(QString)> special;
        std::shared_ptr<PreferencesStore> preferences;
        // With both, the signed-in server's name is resolved ahead, so the first request finds it ready.
        std::shared_ptr<AuthSession> session;
        std::shared_ptr<DohResolver> resolver;
    };

    explicit HomeScreenController(QObject* parent = nullptr);
    // Closes the controller with the screen.
    ~HomeScreenController() override;

    // Tests give their own; a screen made by QML asks for a new controller, the clock and the achievement
    // tracker when it completes.
    void setDependencies(Dependencies dependencies);

    LoadStatus::Value status() const;
    bool isDemoMode() const;
    bool isEmpty() const;
    HomeVodListModel* continueWatching() { return &continueWatching_; }
    HomeChannelListModel* recentChannels() { return &recentChannels_; }
    HomeVodListModel* featuredVod() { return &featuredVod_; }
    HomeSectionListModel* recommendations() { return &recommendations_; }
    bool leetTime() const { return leetTime_; }
    QString title() const;
    QString greeting() const { return greeting_; }
    QString dateLine() const { return dateLine_; }
    QQuickItem* keyScope() const { return keyScope_; }
    void setKeyScope(QQuickItem* item);
    bool shown() const { return shown_; }
    void setShown(bool shown);
    const KonamiCodeTracker& tracker() const { return tracker_; }

    // The text with the 13:37 letters while it is 13:37 (as of the last redraw).
    Q_INVOKABLE QString leetify(const QString& text) const;
    Q_INVOKABLE void start();
    Q_INVOKABLE void titleTapped();
    Q_INVOKABLE void dragStarted(double x, double y);
    // Release velocity in pixels per second.
    Q_INVOKABLE void dragEnded(double vx, double vy);
    // The changelog dialog opened by `changelogDue` has closed.
    Q_INVOKABLE void changelogClosed();
    // Works the clock-dependent texts out again (the screen does this at each new state).
    Q_INVOKABLE void redraw();

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void stateChanged();
    void redrawn();
    void keyScopeChanged();
    void shownChanged();
    void logoSpinRequested();
    void vhsRequested();
    void matrixRequested();
    // The release notes are new and the screen is still shown 800 ms later: open the dialog.
    void changelogDue();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onState(const HomeState& state);
    void feed(const QString& direction);
    void warmupDns(const std::shared_ptr<AuthSession>& session, const std::shared_ptr<DohResolver>& resolver);
    QCoro::Task<> checkChangelog();

    std::shared_ptr<HomeBloc> bloc_;
    std::shared_ptr<Clock> clock_;
    std::shared_ptr<PreferencesStore> preferences_;
    std::function<void(QString)> special_;
    HomeVodListModel continueWatching_{true};
    HomeChannelListModel recentChannels_;
    HomeVodListModel featuredVod_;
    HomeSectionListModel recommendations_;
    bool leetTime_ = false;
    QString greeting_;
    QString dateLine_;
    home_view::DateLineCache dateCache_;
    home_view::TitleTaps taps_;
    KonamiCodeTracker tracker_;
    std::optional<QPointF> dragStart_;
    QPointer<QQuickItem> keyScope_;
    bool filtering_ = false;
    bool shown_ = true;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

template <>
HomeScreenController::Dependencies wiredDependencies<HomeScreenController>();
