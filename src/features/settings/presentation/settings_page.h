#pragma once

#include "features/settings/presentation/parental_gate.h"
#include "shared/wiring.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QSet>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

class AuthStateSource;
class BackupService;
class Clock;
class ThemeManager;

// The settings screen's facts and maintenance actions: which sections it shows (by sign-in state and
// whether a child viewer is active), the sub-profile switch, sign-out, progress reset, guide clean-up,
// backup and restore. The controls of each section read and write their own values. Actions report
// through `notice`; they leave the screen through `navigate`. An action tile is off while its action runs.
class SettingsPage : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY authChanged)
    Q_PROPERTY(QString profileName READ profileName NOTIFY authChanged)
    Q_PROPERTY(QString profileAddress READ profileAddress NOTIFY authChanged)
    Q_PROPERTY(bool childProfile READ childProfile NOTIFY childProfileChanged)
    Q_PROPERTY(QStringList sections READ sections NOTIFY sectionsChanged)
    Q_PROPERTY(QStringList running READ running NOTIFY runningChanged)
    // Where the PIN pad opens: the screen's item.
    Q_PROPERTY(QObject* dialogContext READ dialogContext WRITE setDialogContext NOTIFY dialogContextChanged)
public:
    struct Dependencies {
        std::shared_ptr<AuthStateSource> auth;
        std::shared_ptr<BackupService> backups;
        std::shared_ptr<Clock> clock;
        std::function<QCoro::Task<>()> resetProgress;
        std::function<QCoro::Task<>()> clearGuide;
        std::function<bool()> childActive;
        std::shared_ptr<ParentalControl> parental; // none: only a child viewer is asked the PIN
        // Builds the sign-out with the prompt it is given.
        std::function<SignOutAction(ParentalGate::Prompt)> signOut;
        // Null: the PIN pad over the screen.
        ParentalGate::Prompt prompt;
        std::function<void(const QString&)> achievement;
        // The appearance in use, given the restored theme, accent and language at once.
        std::shared_ptr<ThemeManager> theme;
    };

    explicit SettingsPage(QObject* parent = nullptr);
    SettingsPage(Dependencies dependencies, QObject* parent = nullptr);
    ~SettingsPage() override;

    // Follows the sign-in state from here on and reads whether a child viewer is active.
    void setDependencies(Dependencies dependencies);

    bool signedIn() const;
    QString profileName() const;
    // Shown with any credentials in it masked.
    QString profileAddress() const;
    bool childProfile() const { return child_; }
    QStringList sections() const;
    QStringList running() const { return QStringList(running_.begin(), running_.end()); }
    QObject* dialogContext() const { return context_; }
    void setDialogContext(QObject* context);

    // The section keys in screen order for a sign-in state and viewer kind ("" keeps the first
    // section's place while it is absent).
    static QStringList sectionsFor(bool signedIn, bool child);

    // Reads again whether a child viewer is active (the screen does it when it is shown).
    Q_INVOKABLE void refresh();
    Q_INVOKABLE bool isRunning(const QString& action) const { return running_.contains(action); }
    Q_INVOKABLE void switchProfile();
    // The actions below run once their confirmation said yes (the screen asks).
    Q_INVOKABLE void signOut();
    Q_INVOKABLE void resetProgress();
    Q_INVOKABLE void clearGuide();
    Q_INVOKABLE void createBackup();
    // Lists the backups: `backupsListed` with the entries, or the no-backup notice.
    Q_INVOKABLE void startRestore();
    Q_INVOKABLE void deleteBackup(const QString& path);
    Q_INVOKABLE void restore(const QString& path);
    // The about block's licences page was opened.
    Q_INVOKABLE void aboutOpened();

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void authChanged();
    // The sign-in state became unauthenticated: the screen goes to the sign-in page.
    void unauthenticated();
    void childProfileChanged();
    void sectionsChanged();
    void runningChanged();
    void dialogContextChanged();
    // A snack bar: green when `success`, red otherwise.
    void notice(const QString& text, bool success);
    // `push`: above this screen; otherwise the location is replaced.
    void navigate(const QString& location, bool push);
    // Entries with "path", "title" and "subtitle", newest first.
    void backupsListed(const QVariantList& entries);
    void backupDialogCloseRequested();

private:
    friend class SettingsPageTasks;
    void watchAuth();
    bool begin(const QString& action);
    void finish(const QString& action);
    ParentalGate::Prompt prompt() const;

    Dependencies services_;
    bool hasDependencies_ = false;
    QPointer<QObject> context_;
    QSet<QString> running_;
    bool child_ = false;
};

template <>
SettingsPage::Dependencies wiredDependencies<SettingsPage>();
