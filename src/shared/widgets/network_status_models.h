#pragma once

#include "shared/wiring.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

class GeoService;

// The banner's check: asks VpnDetector and keeps the last answer (none until the first one).
class VpnStatusCheck : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool known READ known NOTIFY changed)
    Q_PROPERTY(bool active READ active NOTIFY changed)
public:
    using QObject::QObject;
    bool known() const { return known_; }
    bool active() const { return active_; }
    // Starts one check; its answer is dropped if this object is gone by then.
    Q_INVOKABLE void check();

Q_SIGNALS:
    void changed();

private:
    bool known_ = false;
    bool active_ = false;
};

// The card's state: loading, failed, or the information shown; unavailable, from the first load, in an
// installation without a geolocation address, where no retry could ever succeed. Texts from the service are
// plain text.
class GeoInfoLoader : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool failed READ failed NOTIFY changed)
    Q_PROPERTY(bool hasInfo READ hasInfo NOTIFY changed)
    Q_PROPERTY(bool available READ available NOTIFY changed)
    Q_PROPERTY(QString ip READ ip NOTIFY changed)
    Q_PROPERTY(QString country READ country NOTIFY changed)
    Q_PROPERTY(QString city READ city NOTIFY changed)
    Q_PROPERTY(QString region READ region NOTIFY changed)
    Q_PROPERTY(QString isp READ isp NOTIFY changed)
    Q_PROPERTY(QString flagEmoji READ flagEmoji NOTIFY changed)
    Q_PROPERTY(bool isProxy READ isProxy NOTIFY changed)
public:
    struct Dependencies {
        std::shared_ptr<GeoService> geo;
    };

    explicit GeoInfoLoader(QObject* parent = nullptr);
    ~GeoInfoLoader() override;

    bool loading() const { return loading_; }
    bool failed() const { return failed_; }
    bool hasInfo() const { return hasInfo_; }
    bool available() const { return available_; }
    QString ip() const { return ip_; }
    QString country() const { return country_; }
    QString city() const { return city_; }
    QString region() const { return region_; }
    QString isp() const { return isp_; }
    QString flagEmoji() const { return flag_; }
    bool isProxy() const { return isProxy_; }

    Q_INVOKABLE void load();
    // Forgets the shared cache first, then loads.
    Q_INVOKABLE void refresh();

    // Tests give their own service; otherwise it is asked for at the first load.
    void setDependencies(Dependencies dependencies) { service_ = std::move(dependencies.geo); }

Q_SIGNALS:
    void changed();

private:
    std::shared_ptr<GeoService> service();

    std::shared_ptr<GeoService> service_;
    bool loading_ = true;
    bool failed_ = false;
    bool hasInfo_ = false;
    bool available_ = true;
    QString ip_, country_, city_, region_, isp_, flag_;
    bool isProxy_ = false;
};

template <>
GeoInfoLoader::Dependencies wiredDependencies<GeoInfoLoader>();
