#pragma once

#include "features/auth/domain/profile.h"

#include <QList>
#include <QObject>

#include <QCoro/QCoroTask>

#include <exception>
#include <functional>
#include <optional>

// The stored profiles, newest first: taken once, or listened to (a new list after every change).
struct ProfileListStream {
    using OnData = std::function<void(const QList<Profile>&)>;
    using OnError = std::function<void(std::exception_ptr)>;
    // Returns the function that stops the listening.
    using Listen = std::function<std::function<void()>(QObject* context, OnData, OnError)>;

    std::function<QCoro::Task<QList<Profile>>()> first;
    Listen listen;
};

class ProfileRepository {
public:
    virtual ~ProfileRepository() = default;

    // Each stores the profile, makes it the active one and returns it with isActive set.
    virtual QCoro::Task<Profile> addXtreamProfile(QString name, QString url, QString username, QString password) = 0;
    virtual QCoro::Task<Profile> addFastOgtProfile(QString name, QString url, QString username, QString password) = 0;
    virtual QCoro::Task<Profile> addM3UProfile(QString name, QString url) = 0;
    virtual QCoro::Task<> switchProfile(qint64 id) = 0;
    virtual QCoro::Task<> deleteProfile(qint64 id) = 0;
    // Stores a password the user entered again for a profile whose stored one could not be read.
    virtual QCoro::Task<> saveProfilePassword(qint64 id, QString password) = 0;
    virtual ProfileListStream watchProfiles() = 0;
    virtual QCoro::Task<std::optional<Profile>> getActiveProfile() = 0;
    // The server address of the profile row marked active, read without its secrets; none when no row is.
    virtual QCoro::Task<std::optional<QString>> getActiveProfileAddress() = 0;
    // True when the provider accepts the account; otherwise throws a Failure (never returns false).
    virtual QCoro::Task<bool> validateXtreamCredentials(QString url, QString username, QString password) = 0;
    // Completes when the address serves a playlist; throws PlaylistRefused for an address or an answer that
    // is none, a Failure when the server cannot be read.
    virtual QCoro::Task<> checkPlaylist(QString url) = 0;
    // Completes when the FastOGT server at the address signs the account in; otherwise throws the
    // SignInRefused that says why (an address the store refuses throws as the store would).
    virtual QCoro::Task<> checkFastOgt(QString url, QString username, QString password) = 0;
};
