#pragma once

#include "core/database/tables.h"
#include "shared/wiring.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

class AuthStateSource;
class Clock;
class ClockTimer;
class HttpClient;
struct HttpResponse;

// Whether the active provider's server answers: probes at creation, every minute, on each sign-in and
// on demand. A probe whose profile is no longer the active one when it ends changes nothing, nor does
// one that ends after the controller is gone.
class ConnectionStatusController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(int status READ status NOTIFY statusChanged)
    Q_PROPERTY(QString hostText READ hostText NOTIFY statusChanged)
    Q_PROPERTY(QString text READ text NOTIFY statusChanged)
    Q_PROPERTY(bool connected READ isConnected NOTIFY statusChanged)
public:
    enum Status { checking, connected, offline, authFailed, demo };
    Q_ENUM(Status)

    using ProfileLookup = std::function<QCoro::Task<std::optional<ProfileData>>()>;

    struct Dependencies {
        ProfileLookup activeProfile;
        std::shared_ptr<HttpClient> http; // none: every probe reads as offline
        std::shared_ptr<Clock> clock;     // the system clock when absent
        AuthStateSource* auth = nullptr;  // each sign-in probes again
    };

    explicit ConnectionStatusController(QObject* parent = nullptr);
    ~ConnectionStatusController() override;

    // Starts probing: at once, then every minute and at each sign-in (one made by QML asks for its
    // collaborators when complete). Once only.
    void setDependencies(Dependencies dependencies);

    int status() const { return status_; }
    QString hostText() const { return host_; }
    QString text() const;
    // Answering the probe is not enough while the last catalogue refresh failed on the provider's answer.
    bool isConnected() const;

    Q_INVOKABLE void checkConnection();
    QCoro::Task<void> probe();

    static QString extractHost(const QString& address);
    // What an Xtream Codes panel's account answer says: its sign-in accepted, refused, or no panel there.
    static Status classifyXtreamAnswer(const HttpResponse& response);

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void statusChanged();
    void probeFinished();

private:
    QCoro::Task<void> checkXtream(ProfileData profile, std::shared_ptr<bool> alive);
    QCoro::Task<void> checkGeneric(ProfileData profile, std::shared_ptr<bool> alive);
    QCoro::Task<bool> stillActive(const ProfileData& profile, const std::shared_ptr<bool>& alive);
    void setStatus(Status status);
    // A request of the app to `host` ended: when that contradicts the status shown, probe at once (once a
    // minute at most).
    void requestEnded(const QString& host, bool answered);

    ProfileLookup activeProfile_;
    std::shared_ptr<HttpClient> http_;
    std::shared_ptr<Clock> clock_;
    std::unique_ptr<ClockTimer> timer_;
    std::optional<qint64> lastTrafficProbeMs_; // on clock_
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    Status status_ = checking;
    QString host_;
    int probesRunning_ = 0;
};

template <>
ConnectionStatusController::Dependencies wiredDependencies<ConnectionStatusController>();
