#pragma once

#include "features/device/data/device_info_service.h"
#include "shared/wiring.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

// The device screen's state and rules: it loads a snapshot from its own DeviceInfoService and turns it
// into the header and the section cards the screen draws. Colours are "#AARRGGBB" texts; an empty colour
// means the theme's secondary text colour.
class DevicePage : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(bool hasError READ hasError NOTIFY changed)
    Q_PROPERTY(QString hostname READ hostname NOTIFY changed)
    Q_PROPERTY(QString platformLine READ platformLine NOTIFY changed)
    Q_PROPERTY(QVariantList sections READ sections NOTIFY changed)
public:
    using Loader = std::function<QCoro::Task<DeviceCapabilities>(double pixelRatio, double width, double height)>;

    explicit DevicePage(QObject* parent = nullptr);
    ~DevicePage() override;

    struct Dependencies {
        Loader loader;
    };

    // Tests hand in their own snapshots; the screen's page asks the application's at its first load.
    void setDependencies(Dependencies dependencies);

    bool loading() const { return loading_; }
    bool hasError() const { return error_.has_value(); }
    QString errorText() const { return error_.value_or(QString()); }
    QString hostname() const;
    QString platformLine() const;
    QVariantList sections() const;

    // The first load, once the layout knows the window; later calls while a snapshot exists do nothing.
    Q_INVOKABLE void load(double pixelRatio, double width, double height);
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void close();

    static QVariantList sectionsOf(const DeviceCapabilities& c);
    static QString barColor(double percent);
    static QString resolutionColor(const QString& label);

Q_SIGNALS:
    void changed();

private:
    friend class DevicePageTasks;
    void start();

    Loader loader_;
    bool loading_ = true;
    bool closed_ = false;
    int generation_ = 0;
    double ratio_ = 1, width_ = 0, height_ = 0;
    bool sized_ = false;
    std::optional<DeviceCapabilities> capabilities_;
    std::optional<QString> error_;
};

template <>
DevicePage::Dependencies wiredDependencies<DevicePage>();
