/*
 * Stands in for stored profiles in the auth tests. The add methods go through insert, which puts
 * the profile at the front of the list and makes it active through activate. The public fields
 * steer the rest: exception pointers and tables of URLs choose what fails, gates hold an operation
 * halfway, and lists record what was asked for. Gates are plain pointers to objects the test owns,
 * so a gate has to outlive the operation waiting on it.
 */
#pragma once

#include "features/auth/domain/profile_repository.h"
#include "core/errors/failures.h"
#include "core/errors/sign_in_refused.h"
#include "features/auth/domain/playlist_refused.h"

#include <QCoroSignal>

// Lets a test hold an operation until it says go.
class Gate : public QObject {
    Q_OBJECT
public:
    // The signal is not remembered: operations already waiting go on, and one that reaches the
    // gate later waits for the next open().
    void open() { Q_EMIT opened(); }
Q_SIGNALS:
    void opened();
};

// Profiles in memory, newest first; validation answers from a table of URLs.
class FakeProfileRepository final : public ProfileRepository {
public:
    QCoro::Task<Profile> addXtreamProfile(QString name, QString url, QString username, QString password) override {
        co_return insert(name, url, username, password, ProviderType::xtream);
    }
    QCoro::Task<Profile> addFastOgtProfile(QString name, QString url, QString username, QString password) override {
        co_return insert(name, url, username, password, ProviderType::fastogt);
    }
    QCoro::Task<Profile> addM3UProfile(QString name, QString url) override {
        co_return insert(name, url, {}, {}, ProviderType::m3u);
    }
    QCoro::Task<> switchProfile(qint64 id) override {
        // Thrown before activate, so a refused switch leaves the active profile as it was.
        if (switchError) std::rethrow_exception(switchError);
        activate(id);
        co_return;
    }
    QCoro::Task<> deleteProfile(qint64 id) override {
        // The profile stays listed while the gate is shut, and deleteError is read after it opens,
        // so a test may set the error during the wait.
        if (deleteGate) co_await qCoro(deleteGate, &Gate::opened);
        if (deleteError) std::rethrow_exception(deleteError);
        profiles.erase(std::remove_if(profiles.begin(), profiles.end(), [&](const Profile& p) { return p.id == id; }),
                       profiles.end());
        if (activeId == id) activeId.reset();
        co_return;
    }
    QCoro::Task<> saveProfilePassword(qint64 id, QString password) override {
        for (auto& p : profiles)
            if (p.id == id) p.password = password;
        savedPasswords << id;
        co_return;
    }
    ProfileListStream watchProfiles() override {
        ProfileListStream s;
        // The list is read when first is called, not when the stream is made.
        s.first = [this]() -> QCoro::Task<QList<Profile>> { co_return QList<Profile>(profiles); };
        return s;
    }
    QCoro::Task<std::optional<Profile>> getActiveProfile() override {
        for (const auto& p : profiles)
            if (activeId && p.id == *activeId) co_return std::optional<Profile>(p);
        co_return std::nullopt;
    }
    QCoro::Task<std::optional<QString>> getActiveProfileAddress() override {
        const auto active = co_await getActiveProfile();
        if (!active) co_return std::nullopt;
        co_return active->url;
    }
    QCoro::Task<bool> validateXtreamCredentials(QString url, QString, QString) override {
        validatedUrls << url;
        // The address is recorded before the wait, so a test can see the check under way; its
        // failure is looked up after the wait.
        if (gate) co_await qCoro(gate, &Gate::opened);
        if (failingUrls.contains(url)) throw NetworkFailure(failingUrls.value(url));
        co_return true;
    }

    QCoro::Task<> checkPlaylist(QString url) override {
        checkedPlaylists << url;
        if (refusedPlaylists.contains(url)) throw PlaylistRefused(refusedPlaylists.value(url));
        if (failingPlaylists.contains(url)) throw NetworkFailure(failingPlaylists.value(url));
        co_return;
    }

    QCoro::Task<> checkFastOgt(QString url, QString username, QString password) override {
        checkedFastOgt << url;
        if (refusedFastOgt.contains(url))
            throw SignInRefused(refusedFastOgt.value(url),
                                "FastOGT login failed: badResponse — " + username + password);
        co_return;
    }

    Profile insert(QString name, QString url, QString username, QString password, ProviderType type) {
        // Both failures come before nextId moves, so a refused insertion uses up no id and leaves
        // the list alone.
        if (!addFailure.isEmpty()) throw AuthFailure(addFailure);
        if (addError) std::rethrow_exception(addError);
        // Braces evaluate left to right, so nextId has already grown when the time is computed: id
        // 1 gets 10:00:02 and id 2 gets 10:00:03.
        Profile p{nextId++, name,     url,
                  username, password, type,
                  {},       false,    QDateTime(QDate(2026, 1, 1), QTime(10, 0)).addSecs(nextId)};
        profiles.prepend(p);
        activate(p.id);
        // activate marked the copy in the list; the returned one is separate and needs its own
        // mark.
        p.isActive = true;
        return p;
    }
    void activate(qint64 id) {
        activeId = id;
        for (auto& p : profiles) p.isActive = p.id == id;
    }

    QList<Profile> profiles;
    std::optional<qint64> activeId;
    QHash<QString, QString> failingUrls;
    QStringList validatedUrls;
    QStringList checkedPlaylists;
    QHash<QString, PlaylistRefused::Reason> refusedPlaylists;
    QHash<QString, QString> failingPlaylists;
    QStringList checkedFastOgt;
    QHash<QString, SignInRefused::Reason> refusedFastOgt;
    QList<qint64> savedPasswords;
    QString addFailure;
    std::exception_ptr addError; // thrown by every insertion while set
    Gate* gate = nullptr;
    Gate* deleteGate = nullptr;     // holds every deletion until opened
    std::exception_ptr deleteError; // thrown by every deletion while set
    std::exception_ptr switchError; // thrown by every switch while set
    qint64 nextId = 1;
};
