/*
 * Stands between the sign-in page and AuthBloc. Submitted forms are checked against the form
 * rules, then turned into events and queued on the bloc; the outcome comes back through
 * stateChanged into onState, which refreshes the copied state and the profile model that the
 * getters read. setDependencies makes that connection and must run before a send can reach a bloc;
 * classBegin does it for pages made by QML. The guide, the current tab and the storage notice are
 * kept here, outside the bloc's state.
 */
#include "features/auth/presentation/login_controller.h"

#include "core/errors/error_zone.h"
#include "core/errors/exceptions.h"
#include "core/errors/failure_text.h"
#include "core/utils/app_version.h"
#include "features/auth/presentation/auth_bloc.h"
#include "features/auth/presentation/login_form_rules.h"
#include "features/auth/presentation/login_profile_model.h"
#include "features/auth/presentation/profile_tap_guard.h"
#include "features/auth/presentation/provider_guide.h"
#include "features/auth/presentation/quick_connect.h"
#include "l10n/s.h"
#include "platform/clock.h"
#include "platform/deployment_config.h"
#include "platform/log.h"
#include "platform/preferences_store.h"
#include "platform/whole_file.h"

#include <QPointer>

namespace {

QString code(LoginFormRules::FieldError error) {
    switch (error) {
    case LoginFormRules::FieldError::none: return {};
    case LoginFormRules::FieldError::required: return QStringLiteral("required");
    case LoginFormRules::FieldError::httpOnly: return QStringLiteral("httpOnly");
    case LoginFormRules::FieldError::invalidUrl: return QStringLiteral("invalidUrl");
    }
    return {};
}

bool ok(LoginFormRules::FieldError error) { return error == LoginFormRules::FieldError::none; }

// Mapped by name rather than by cast, so neither enum depends on the other's order.
LoginController::Status statusOf(AuthState::Kind kind) {
    switch (kind) {
    case AuthState::Kind::checking: return LoginController::Checking;
    case AuthState::Kind::authenticated: return LoginController::Authenticated;
    case AuthState::Kind::unauthenticated: return LoginController::Unauthenticated;
    case AuthState::Kind::validating: return LoginController::Validating;
    case AuthState::Kind::profileAdded: return LoginController::ProfileAdded;
    case AuthState::Kind::error: return LoginController::Error;
    case AuthState::Kind::profilesLoaded: return LoginController::ProfilesLoaded;
    }
    return LoginController::Checking;
}

// Example providers of the Xtream Codes form: reserved example domains, so a press only fills the field.
struct Preset {
    const char* letter;
    const char* label;
    const char* url;
};
constexpr Preset kPresets[] = {
    {"A", "Fournisseur A (exemple)", "http://iptv-a.example.com:8080"},
    {"B", "Fournisseur B (exemple)", "http://iptv-b.example.net:8080"},
};

} // namespace

// Starts in checking with a system-clock tap guard, so the getters and tapProfile() have something
// to work on before setDependencies replaces the guard and brings the bloc's state.
LoginController::LoginController(QObject* parent)
    : QObject(parent),
      tapGuard_(std::make_unique<ProfileTapGuard>(Clock::system())),
      state_(std::make_unique<AuthState>(AuthState::checking())),
      profiles_(new LoginProfileModel(this)) {}

class LoginControllerTasks {
public:
    // Both arguments are taken by value so that they live in the coroutine frame: `ask` must
    // outlast its own suspended call, and the QPointer turns null if the page is destroyed
    // meanwhile.
    static QCoro::Task<> askDiskFull(QPointer<LoginController> page, std::function<QCoro::Task<bool>()> ask) {
        bool full = false;
        try {
            full = co_await ask();
        } catch (...) {
            // An opening that failed for want of room says so too; any other failure shows in the reads that follow.
            full = failureKind(std::current_exception()) == FailureKind::diskFull;
            if (!full)
                klog::line(QStringLiteral("[AUTH] Database room not known: ") + errorText(std::current_exception()));
        }
        // The page is looked at only after the wait, when it may be gone; a notice already showing
        // is not announced twice.
        if (!page || !full || page->diskFull_) co_return;
        page->diskFull_ = true;
        Q_EMIT page->storageNoticeChanged();
    }
};

// Defined here, where the types behind the unique_ptr members are complete; the header only
// declares them forward.
LoginController::~LoginController() = default;

void LoginController::classBegin() {
    // Dependencies handed in before this point stay: wired_ is already true, so the default wiring
    // is skipped.
    if (!wired_) setDependencies(wiredDependencies<LoginController>());
}

void LoginController::setDependencies(Dependencies dependencies) {
    wired_ = true;
    // Cut first: a previous bloc may live on through other owners and would go on driving this
    // page.
    QObject::disconnect(connection_);
    bloc_ = std::move(dependencies.bloc);
    preferences_ = std::move(dependencies.preferences);
    tapGuard_ = std::make_unique<ProfileTapGuard>(std::move(dependencies.clock));
    const bool showGuide = preferences_ && ProviderGuide::shouldShow(*preferences_);
    if (showGuide != guideVisible_) {
        guideVisible_ = showGuide;
        emit guideVisibleChanged();
    }
    if (dependencies.diskFull) launchGuarded(LoginControllerTasks::askDiskFull(QPointer(this), dependencies.diskFull));
    if (bloc_) {
        connection_ = connect(bloc_.get(), &AuthBloc::stateChanged, this, &LoginController::onState);
        // The signal reports later changes only, so the current state is pulled in by hand;
        // without this the page would keep its old state until the next stateChanged.
        onState(bloc_->state());
    } else {
        onState(AuthState::checking());
    }
}

// The state and the list are both replaced before stateChanged goes out, so bindings that read
// again on the signal see them agree. A kind without profiles, such as validating, hands the model
// an empty list.
void LoginController::onState(const AuthState& state) {
    *state_ = state;
    // A failed sign-in keeps the stored profiles listed under its message.
    profiles_->setProfiles(state.profiles());
    emit stateChanged();
}

LoginController::Status LoginController::status() const { return statusOf(state_->kind()); }
bool LoginController::validating() const { return state_->kind() == AuthState::Kind::validating; }
bool LoginController::showsError() const { return state_->kind() == AuthState::Kind::error; }
QString LoginController::errorMessage() const { return showsError() ? state_->message() : QString(); }
bool LoginController::showsProfiles() const { return profiles_->count() > 0; }
QObject* LoginController::profiles() const { return profiles_; }

bool LoginController::quickConnectAvailable() const { return QuickConnect::isAvailable(DeploymentConfig::current()); }

QString LoginController::quickConnectLabel() const {
    if (!quickConnectAvailable()) return {};
    return QStringLiteral("Connexion rapide : ") + DeploymentConfig::current().quickConnectName.trimmed();
}

void LoginController::setCurrentTab(int tab) {
    // Values out of range are dropped, which is how the -1 of an undecided guide or a cancelled
    // sheet leaves the tab alone: -1 is below XtreamTab (0), and 3 would be above M3uTab (2).
    if (tab < XtreamTab || tab > M3uTab || tab == currentTab_) return;
    currentTab_ = tab;
    emit currentTabChanged();
}

QVariantList LoginController::presets() const {
    QVariantList list;
    for (const auto& p : kPresets)
        list.append(QVariantMap{{QStringLiteral("letter"), QString::fromUtf8(p.letter)},
                                {QStringLiteral("label"), QString::fromUtf8(p.label)},
                                {QStringLiteral("url"), QString::fromUtf8(p.url)}});
    return list;
}

// A full disk outranks the failed dismissal, whose text shows only while diskFull_ is false.
QString LoginController::storageNotice() const { return diskFull_ ? S::of()->failureDiskFull() : unsavedNotice_; }

QString LoginController::versionLabel() const { return QStringLiteral("v") + QString::fromLatin1(kAppVersion); }

QString LoginController::requiredError(const QString& text) const { return code(LoginFormRules::required(text)); }
QString LoginController::serverAddressError(const QString& text) const {
    return code(LoginFormRules::serverAddress(text));
}
QString LoginController::playlistAddressError(const QString& text) const {
    return code(LoginFormRules::playlistAddress(text));
}

bool LoginController::send(AuthEvent event) {
    if (!bloc_) return false;
    bloc_->add(std::move(event));
    return true;
}

bool LoginController::submitXtream(const QString& name, const QString& url, const QString& username,
                                   const QString& password) {
    if (validating()) return false;
    if (!ok(LoginFormRules::required(name)) || !ok(LoginFormRules::serverAddress(url)) ||
        !ok(LoginFormRules::required(username)) || !ok(LoginFormRules::required(password)))
        return false;
    return send(LoginFormRules::xtream(name, url, username, password));
}

bool LoginController::submitFastOgt(const QString& name, const QString& url, const QString& username,
                                    const QString& password) {
    if (validating()) return false;
    if (!ok(LoginFormRules::required(name)) || !ok(LoginFormRules::required(url)) ||
        !ok(LoginFormRules::required(username)) || !ok(LoginFormRules::required(password)))
        return false;
    return send(LoginFormRules::fastOgt(name, url, username, password));
}

bool LoginController::submitM3u(const QString& name, const QString& url) {
    if (validating()) return false;
    if (!ok(LoginFormRules::required(name)) || !ok(LoginFormRules::playlistAddress(url))) return false;
    return send(LoginFormRules::m3u(name, url));
}

void LoginController::quickConnect() {
    if (auto event = QuickConnect::event(DeploymentConfig::current())) send(std::move(*event));
}

void LoginController::activateDemo() { send(AuthDemoModeActivated{}); }

void LoginController::clearError() { send(AuthErrorCleared{}); }

bool LoginController::tapProfile() { return tapGuard_->accept(); }

void LoginController::switchProfile(qint64 id) { send(AuthProfileSwitched{id}); }

// Looks only in the list of the current state: an id not found there, or a state that carries no
// list, gives false. The leading :: picks the free function over this method of the same name.
bool LoginController::needsPassword(qint64 id) const {
    for (const Profile& p : state_->profiles())
        if (p.id == id) return ::needsPassword(p) && p.password.isEmpty();
    return false;
}

void LoginController::switchProfileWithPassword(qint64 id, const QString& password) {
    // An empty entry sends nothing, so a password sent from here has text in it.
    if (password.isEmpty()) return;
    send(AuthProfileSwitched{id, password});
}

void LoginController::deleteProfile(qint64 id) { send(AuthProfileDeleted{id}); }

void LoginController::hideGuideForGood() {
    // The guide still goes for this run: the user asked for it, and the store keeps the value in memory.
    if (preferences_ && !ProviderGuide::markDismissed(*preferences_)) {
        // The volume is examined only once the save has failed, to choose between the full-disk
        // text and the general one.
        const bool full = volumeShortOfRoom(preferences_->filePath(), 0);
        unsavedNotice_ = failureText(full ? FailureKind::diskFull : FailureKind::unknown);
        emit storageNoticeChanged();
    }
    if (guideVisible_) {
        guideVisible_ = false;
        emit guideVisibleChanged();
    }
}

void LoginController::skipGuide() { hideGuideForGood(); }

void LoginController::chooseFromGuide(int tab) {
    // The guide goes whatever the tab; with -1 it is hidden and the current tab stays.
    hideGuideForGood();
    setCurrentTab(tab);
}

void LoginController::applySheetChoice(int tab) { setCurrentTab(tab); }
