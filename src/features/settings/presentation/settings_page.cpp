/*
 * Runs the settings page's actions and derives its section list from the sign-in and child state.
 * For most actions a page method checks that the service exists, marks the action with begin(),
 * and starts a coroutine in SettingsPageTasks with a guarded page pointer and a copy of the
 * services. The coroutine awaits the work, stops if the page is gone, reports through a signal and
 * clears the mark with finish(). Switching profile and deleting a backup take no mark.
 */
#include "features/settings/presentation/settings_page.h"

#include "core/backup/backup_exception.h"
#include "core/backup/backup_service.h"
#include "core/errors/failure_text.h"
#include "core/providers/stream_url_builder.h"
#include "core/router/auth_state_source.h"
#include "core/theme/theme_manager.h"
#include "l10n/s.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "shared/widgets/pin_dialog.h"

#include <chrono>

namespace {

// A backup file's own refusals are the user's words; anything else says its kind, its detail goes to the log.
QString noticeText(std::exception_ptr error) {
    // An exception_ptr cannot be inspected directly, so it is rethrown to let the handlers pick by
    // type; BackupException has to come before the catch-all.
    try {
        std::rethrow_exception(error);
    } catch (const BackupException& e) { return e.message(); } catch (...) {
        return shownFailureText(QStringLiteral("[SETTINGS] Action failed"), error);
    }
}

// These keys are what running_ holds. A task has to finish with the key its starter gave to
// begin(), or the action stays marked and later calls are refused.
const QString kSignOut = QStringLiteral("logout");
const QString kReset = QStringLiteral("resetProgress");
const QString kClean = QStringLiteral("clearEpgCache");
const QString kBackup = QStringLiteral("createBackup");
const QString kRestore = QStringLiteral("restoreBackup");

} // namespace

// The page's awaited actions. Each takes what it needs as parameters and checks after every wait that
// the page is still there; a call already started is not cancelled.
class SettingsPageTasks {
public:
    using Page = QPointer<SettingsPage>;
    using Services = SettingsPage::Dependencies;

    static void done(const Page& page, const QString& action) {
        if (page) page->finish(action);
    }

    static QCoro::Task<> switchProfile(Page page, ParentalGate::Prompt prompt,
                                       std::shared_ptr<ParentalControl> parental) {
        const auto texts = S::of();
        const QString subtitle = texts->enterPinToSwitchProfile(), title = texts->parentalPinRequired();
        PinDialogController::Validator validator = PinDialog::parentalValidator(std::move(parental));
        const bool accepted = co_await prompt(validator, subtitle, title);
        // An entry that was not accepted ends here without a notice, and the page stays where it
        // is.
        if (accepted && page) emit page->navigate(QStringLiteral("/sub-profiles"), false);
    }

    static QCoro::Task<> signOut(Page page, Services services, SignOutAction action) {
        std::exception_ptr failure;
        bool signedOut = false;
        // The exception is saved and handled after the block, so a single page check covers both
        // success and failure.
        try {
            signedOut = co_await SignOutAction::run(std::move(action));
        } catch (...) { failure = std::current_exception(); }
        if (!page) co_return;
        if (failure) {
            emit page->notice(S::of()->errorGeneric(noticeText(failure)), false);
            co_return done(page, kSignOut);
        }
        // The mark stays set through the 100 ms wait, so a second sign-out is refused meanwhile.
        // The page can disappear during it, hence the second check.
        if (signedOut) co_await services.clock->delay(std::chrono::milliseconds(100));
        if (!page) co_return;
        // The mark is cleared first so that the page is not used again after navigate(), whose
        // handlers may take it down. When the PIN was not given, clearing the mark is all that
        // happens.
        page->finish(kSignOut);
        if (signedOut) emit page->navigate(QStringLiteral("/login"), false);
    }

    static QCoro::Task<> resetProgress(Page page, Services services) {
        std::exception_ptr failure;
        try {
            co_await services.resetProgress();
        } catch (...) { failure = std::current_exception(); }
        if (!page) co_return;
        const auto texts = S::of();
        if (failure) emit page->notice(texts->errorGeneric(noticeText(failure)), false);
        else emit page->notice(texts->progressReset(), true);
        done(page, kReset);
    }

    static QCoro::Task<> clearGuide(Page page, Services services) {
        // A flag is enough because the failure notice is a fixed text with no detail from the
        // exception. Inverted, it also serves as the notice's success flag.
        bool failed = false;
        try {
            co_await services.clearGuide();
        } catch (...) { failed = true; }
        if (!page) co_return;
        const auto texts = S::of();
        emit page->notice(failed ? texts->cleanupError() : texts->epgCacheCleared(), !failed);
        done(page, kClean);
    }

    static QCoro::Task<> createBackup(Page page, Services services) {
        QString path;
        std::exception_ptr failure;
        try {
            path = co_await services.backups->createBackup();
        } catch (...) { failure = std::current_exception(); }
        if (!page) co_return;
        const auto texts = S::of();
        if (failure) emit page->notice(texts->errorGeneric(noticeText(failure)), false);
        else emit page->notice(texts->backupCreated(path), true);
        done(page, kBackup);
    }

    static QCoro::Task<> list(Page page, Services services) {
        QList<BackupFileInfo> backups;
        std::exception_ptr failure;
        try {
            backups = co_await services.backups->listBackups();
        } catch (...) { failure = std::current_exception(); }
        if (!page) co_return;
        // The mark covers only the listing. It is cleared before backupsListed() because restore()
        // begins with the same key and would otherwise be refused.
        page->finish(kRestore);
        const auto texts = S::of();
        if (failure) co_return emit page->notice(texts->errorGeneric(noticeText(failure)), false);
        if (backups.isEmpty()) co_return emit page->notice(texts->noBackupFound(), false);
        QVariantList entries;
        for (const auto& b : backups) {
            // The arg() calls fill the markers in order: 12 items and 3 ratings give "12 favoris ·
            // 3 notes · " followed by the size text.
            entries.append(QVariantMap{
                {QStringLiteral("path"), b.path},
                {QStringLiteral("title"), b.createdAtFormatted()},
                {QStringLiteral("subtitle"), QStringLiteral("%1 favoris · %2 notes · %3")
                                                 .arg(b.itemCount)
                                                 .arg(b.ratingCount)
                                                 .arg(b.sizeFormatted())},
            });
        }
        emit page->backupsListed(entries);
    }

    static QCoro::Task<> remove(Page page, Services services, QString path) {
        // A failure caught here is logged without a notice, and the backups are listed again
        // either way, so the user sees what the service still reports.
        try {
            co_await services.backups->deleteBackup(path);
        } catch (const std::exception& e) {
            klog::line(QStringLiteral("[BACKUP] Delete failed: %1").arg(QString::fromUtf8(e.what())));
        }
        if (!page) co_return;
        // The open dialog shows entries read before the deletion, so it is asked to close before
        // startRestore() produces a new list.
        emit page->backupDialogCloseRequested();
        page->startRestore();
    }

    static QCoro::Task<> restore(Page page, Services services, ParentalGate::Prompt prompt, bool child, QString path) {
        const auto gate = co_await ParentalGate::pass(prompt, services.parental, child);
        if (!page) co_return;
        // A refused PIN clears the mark without a notice, before the backup service is called.
        if (!gate.passed) co_return done(page, kRestore);
        BackupRestoreResult result;
        std::exception_ptr failure;
        try {
            // The service gets pinVerified rather than passed, because a gate that asked nothing
            // also passes: with no child viewer and parental control off, passed is true and
            // pinVerified false.
            result = co_await services.backups->restoreBackup(path, gate.pinVerified);
        } catch (...) { failure = std::current_exception(); }
        if (!page) co_return;
        const auto texts = S::of();
        if (failure) emit page->notice(texts->errorGeneric(noticeText(failure)), false);
        else {
            // The restored theme, accent and language show at once, as the counts in the notice say.
            if (services.theme) services.theme->reloadFromStore();
            // The first figure is a sum: 5 channels, 3 vod and 2 series are shown as 10, next to
            // the ratings and preferences.
            QString text =
                texts->restoredInfo(result.channels + result.vod + result.series, result.ratings, result.preferences);
            // Skipped locks add a second line to the text, but the notice still counts as a
            // success.
            if (result.lockedCategoriesSkipped) text += QLatin1Char('\n') + texts->restoreLockedCategoriesSkipped();
            emit page->notice(text, true);
        }
        done(page, kRestore);
    }
};

SettingsPage::SettingsPage(QObject* parent) : QObject(parent) {}

SettingsPage::SettingsPage(Dependencies dependencies, QObject* parent) : QObject(parent) {
    setDependencies(std::move(dependencies));
}

SettingsPage::~SettingsPage() = default;

void SettingsPage::setDependencies(Dependencies dependencies) {
    // The old source may live on elsewhere, so its connections are cut before it is replaced;
    // setting the same source twice would otherwise run the handler twice per change.
    if (services_.auth) disconnect(services_.auth.get(), nullptr, this, nullptr);
    services_ = std::move(dependencies);
    // Services such as auth or backups may be null in a set that was given on purpose, so a flag,
    // not a null test, tells componentComplete() to leave it alone.
    hasDependencies_ = true;
    // The sign-out task uses the clock without a null check, so a missing one is filled in here.
    if (!services_.clock) services_.clock = Clock::system();
    watchAuth();
    emit authChanged();
    emit sectionsChanged();
    refresh();
}

void SettingsPage::componentComplete() {
    if (!hasDependencies_) setDependencies(wiredDependencies<SettingsPage>());
}

void SettingsPage::watchAuth() {
    if (!services_.auth) return;
    // Having this as the context object ends the connection with the page. The section list
    // depends on the sign-in state, so both signals go out on each change, while unauthenticated()
    // follows only for that one status.
    connect(services_.auth.get(), &AuthStateSource::authStateChanged, this, [this] {
        emit authChanged();
        emit sectionsChanged();
        if (services_.auth->authStatus() == AuthStatus::unauthenticated) emit unauthenticated();
    });
}

bool SettingsPage::signedIn() const {
    return services_.auth && services_.auth->authStatus() == AuthStatus::authenticated;
}

QString SettingsPage::profileName() const { return signedIn() ? services_.auth->authenticatedName() : QString(); }

QString SettingsPage::profileAddress() const {
    // Callers get the address after maskCredentials(), not the raw one, and an empty text while
    // signed out.
    return signedIn() ? StreamUrlBuilder::maskCredentials(services_.auth->authenticatedAddress()) : QString();
}

QStringList SettingsPage::sectionsFor(bool signedIn, bool child) {
    // When signed out, the first place holds an empty key instead of being left out, so the list
    // keeps its 20 entries and the later ones their positions. A child viewer's list has 19.
    QStringList keys{signedIn ? QStringLiteral("activeProfile") : QString(),
                     QStringLiteral("accountKorvalune"),
                     QStringLiteral("subProfiles"),
                     QStringLiteral("gamification"),
                     QStringLiteral("account"),
                     QStringLiteral("customization"),
                     QStringLiteral("preferredRegions"),
                     QStringLiteral("deviceAutoFilter"),
                     QStringLiteral("hiddenCategories"),
                     QStringLiteral("stats"),
                     QStringLiteral("network"),
                     QStringLiteral("display"),
                     QStringLiteral("subtitleSettings"),
                     QStringLiteral("audioSection"),
                     QStringLiteral("playerSection"),
                     QStringLiteral("parentalControl"),
                     QStringLiteral("privacy"),
                     QStringLiteral("backupSection"),
                     QStringLiteral("data"),
                     QStringLiteral("about")};
    if (child) keys.removeOne(QStringLiteral("parentalControl"));
    return keys;
}

QStringList SettingsPage::sections() const { return sectionsFor(signedIn(), child_); }

void SettingsPage::setDialogContext(QObject* context) {
    if (context_ == context) return;
    context_ = context;
    emit dialogContextChanged();
}

void SettingsPage::refresh() {
    // Without a childActive callback the viewer counts as no child. Signals go out only when the
    // answer differs from child_.
    const bool child = services_.childActive && services_.childActive();
    if (child == child_) return;
    child_ = child;
    emit childProfileChanged();
    emit sectionsChanged();
}

// False means the same action is still running and the caller has to stop. After true, the started
// task owes a finish() on each path where the page still exists.
bool SettingsPage::begin(const QString& action) {
    if (running_.contains(action)) return false;
    running_.insert(action);
    emit runningChanged();
    return true;
}

void SettingsPage::finish(const QString& action) {
    // remove() tells whether the key was there, so finishing an unmarked action sends no signal.
    if (running_.remove(action)) emit runningChanged();
}

ParentalGate::Prompt SettingsPage::prompt() const {
    // A prompt supplied with the services wins. Otherwise the pad is built from context_ as it is
    // now, so a later setDialogContext() does not affect a prompt already handed out.
    return services_.prompt ? services_.prompt : ParentalGate::dialogPrompt(context_, services_.parental);
}

void SettingsPage::switchProfile() {
    // The viewer may have changed since the last read, and child_ decides below whether the PIN is
    // asked.
    refresh();
    if (!child_) {
        emit navigate(QStringLiteral("/sub-profiles"), false);
        return;
    }
    // The returned task is dropped, which does not cancel it: a QCoro coroutine runs on by itself,
    // which is why it guards its page pointer.
    SettingsPageTasks::switchProfile(this, prompt(), services_.parental);
}

void SettingsPage::signOut() {
    // The order of the tests matters: begin() runs only once the service is known to exist, so a
    // missing one leaves no mark that no task would clear.
    if (!services_.signOut || !begin(kSignOut)) return;
    SettingsPageTasks::signOut(this, services_, services_.signOut(prompt()));
}

void SettingsPage::resetProgress() {
    if (!services_.resetProgress || !begin(kReset)) return;
    SettingsPageTasks::resetProgress(this, services_);
}

void SettingsPage::clearGuide() {
    if (!services_.clearGuide || !begin(kClean)) return;
    SettingsPageTasks::clearGuide(this, services_);
}

void SettingsPage::createBackup() {
    if (!services_.backups || !begin(kBackup)) return;
    SettingsPageTasks::createBackup(this, services_);
}

void SettingsPage::startRestore() {
    if (!services_.backups || !begin(kRestore)) return;
    SettingsPageTasks::list(this, services_);
}

void SettingsPage::deleteBackup(const QString& path) {
    if (!services_.backups) return;
    SettingsPageTasks::remove(this, services_, path);
}

void SettingsPage::restore(const QString& path) {
    if (!services_.backups || !begin(kRestore)) return;
    refresh();
    // child_ is passed by value right after refresh(), so the gate judges the viewer as of this
    // call even if the page's flag changes while the PIN pad is open.
    SettingsPageTasks::restore(this, services_, prompt(), child_, path);
}

void SettingsPage::aboutOpened() {
    if (services_.achievement) services_.achievement(QStringLiteral("about_screen"));
}
