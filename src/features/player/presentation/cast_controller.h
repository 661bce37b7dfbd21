#pragma once

#include "cast_device_list_model.h"
#include "shared/wiring.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

class CastService;
enum class CastConnectFailure;
enum class CastMediaError;

// What the cast button, the device picker and the shell's cast sign show of the one cast session, and the
// picker's own search: searching at first, then the receivers found or an error. Each of them makes its
// own; they share the container's service.
class CastController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool connected READ connected NOTIFY changed FINAL)
    Q_PROPERTY(bool connecting READ connecting NOTIFY changed FINAL)
    // The receiver's display name, "Appareil" without one.
    Q_PROPERTY(QString connectedName READ connectedName NOTIFY changed FINAL)
    // The identity of the receiver in use (connected or connecting), "" without one: marks its row.
    Q_PROPERTY(QString deviceId READ deviceId NOTIFY changed FINAL)
    Q_PROPERTY(bool searching READ searching NOTIFY changed FINAL)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed FINAL)
    Q_PROPERTY(CastDeviceListModel* devices READ devices CONSTANT FINAL)
    // The one controller that turns the session's events into `notice`s (the shell's): every other
    // controller stays quiet, so nothing is said twice.
    Q_PROPERTY(bool announces READ announces WRITE setAnnounces NOTIFY announcesChanged FINAL)
public:
    struct Dependencies {
        std::shared_ptr<CastService> service;
    };

    explicit CastController(QObject* parent = nullptr);
    ~CastController() override;

    // Tests inject theirs; one made by QML asks for the shared service on first use.
    void setDependencies(Dependencies dependencies);

    bool connected() const;
    bool connecting() const;
    QString connectedName() const;
    QString deviceId() const;
    bool searching() const { return searching_; }
    QString errorText() const { return errorText_; }
    CastDeviceListModel* devices() { return &devices_; }
    bool announces() const { return announces_; }
    void setAnnounces(bool announces);

    // The picker's search, at its start and on each retry.
    Q_INVOKABLE void discover();
    // Connects to that row's receiver; while connected to another, switches to it.
    Q_INVOKABLE void connectTo(int row);
    // Not awaited: the picker closes at once. While connecting, cancels the attempt.
    Q_INVOKABLE void disconnectDevice();
    // The playing stream goes to the receiver.
    Q_INVOKABLE void sendStream(const QString& streamUrl, bool isLive);

    // The user's words for a failed connection to `name`; empty for success and cancellation.
    static QString failureText(CastConnectFailure failure, const QString& name);
    static QString mediaErrorText(CastMediaError error, const QString& name);

Q_SIGNALS:
    void changed();
    void announcesChanged();
    void connectSucceeded(const QString& displayName);
    // For the app's snack bar; `kind` as it takes it ("success", "error", "info").
    void notice(const QString& text, const QString& kind);

private:
    CastService* service();
    void attach(std::shared_ptr<CastService> service);

    std::shared_ptr<CastService> service_;
    CastDeviceListModel devices_;
    bool searching_ = true;
    bool announces_ = false;
    QString errorText_;
};

template <>
CastController::Dependencies wiredDependencies<CastController>();
