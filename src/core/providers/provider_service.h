#pragma once

#include "core/providers/provider_factory.h"

#include <QFuture>
#include <QString>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class HttpClient;
class PreferencesStore;
class ProviderProfileSource;
class StreamingProvider;

// The client of the active provider profile: built, signed in where the kind needs it, and cached
// until the active profile changes or `invalidate` is called.
class ProviderService {
public:
    ProviderService(std::shared_ptr<HttpClient> http, std::shared_ptr<ProviderProfileSource> profiles,
                    std::shared_ptr<PreferencesStore> prefs);
    ~ProviderService();

    // Fails with AuthException.
    QCoro::Task<std::shared_ptr<StreamingProvider>> getProvider();
    void invalidate();

    // Host and port settings from a stored server address.
    static std::pair<QString, QString> splitHostPort(const QString& stored);
    // The path of a stored address ("/stalker_portal/c" of "http://host:8080/stalker_portal/c/"), which goes
    // after the port that splitHostPort takes out of it.
    static QString pathAfterPort(const QString& stored);

    bool isAuthenticated() const { return authenticated_; }
    std::optional<int> cachedProfileId() const { return profileId_; }

private:
    QCoro::Task<std::shared_ptr<StreamingProvider>> build(int profileId, quint64 generation);

    std::shared_ptr<HttpClient> http_;
    std::shared_ptr<ProviderProfileSource> profiles_;
    std::shared_ptr<PreferencesStore> prefs_;
    std::shared_ptr<StreamingProvider> client_;
    std::optional<int> profileId_;
    bool authenticated_ = false;
    // A sign-in in progress, shared by every call for the same profile that overlaps it.
    struct InFlight {
        int profileId;
        quint64 generation;
        QFuture<std::shared_ptr<StreamingProvider>> result;
    };
    std::optional<InFlight> inFlight_;
    quint64 generation_ = 0;
};
