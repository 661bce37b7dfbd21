#pragma once

#include "features/device/data/device_info_service.h"
#include "shared/models/gadget_list_model.h"
#include "shared/wiring.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

// One line of a section card: a label, its value and an optional badge. `valueColor` is "primary" for the
// theme's main text colour.
struct DeviceInfoLine {
    Q_GADGET
    Q_PROPERTY(QString label MEMBER label CONSTANT FINAL)
    Q_PROPERTY(QString value MEMBER value CONSTANT FINAL)
    Q_PROPERTY(QString badge MEMBER badge CONSTANT FINAL)
    Q_PROPERTY(QString badgeColor MEMBER badgeColor CONSTANT FINAL)
    Q_PROPERTY(QString valueColor MEMBER valueColor CONSTANT FINAL)
public:
    QString label, value, badge, badgeColor, valueColor;
    bool operator==(const DeviceInfoLine&) const = default;
};

// A codec chip: whether this machine plays it, in hardware or not.
struct DeviceCodecChip {
    Q_GADGET
    Q_PROPERTY(QString name MEMBER name CONSTANT FINAL)
    Q_PROPERTY(bool supported MEMBER supported CONSTANT FINAL)
    Q_PROPERTY(bool hardware MEMBER hardware CONSTANT FINAL)
    Q_PROPERTY(QString detail MEMBER detail CONSTANT FINAL)
public:
    QString name;
    bool supported = false;
    bool hardware = false;
    QString detail;
    bool operator==(const DeviceCodecChip&) const = default;
};

// A usage bar: its share in percent (0 to 100), that share as text, its caption and its colour.
struct DeviceUsageBar {
    Q_GADGET
    Q_PROPERTY(double percent MEMBER percent CONSTANT FINAL)
    Q_PROPERTY(QString percentText MEMBER percentText CONSTANT FINAL)
    Q_PROPERTY(QString label MEMBER label CONSTANT FINAL)
    Q_PROPERTY(QString color MEMBER color CONSTANT FINAL)
public:
    double percent = 0;
    QString percentText, label, color;
    bool operator==(const DeviceUsageBar&) const = default;
};

// A figure under a usage bar.
struct DeviceFigure {
    Q_GADGET
    Q_PROPERTY(QString label MEMBER label CONSTANT FINAL)
    Q_PROPERTY(QString value MEMBER value CONSTANT FINAL)
    Q_PROPERTY(QString color MEMBER color CONSTANT FINAL)
public:
    QString label, value, color;
    bool operator==(const DeviceFigure&) const = default;
};

// One card of the device screen; what it does not show is left empty (`bar` counts only with `hasBar`).
// `tone` is the card's accent.
struct DeviceSection {
    Q_GADGET
    Q_PROPERTY(QString key MEMBER key CONSTANT FINAL)
    Q_PROPERTY(QString title MEMBER title CONSTANT FINAL)
    Q_PROPERTY(QString icon MEMBER icon CONSTANT FINAL)
    Q_PROPERTY(QString tone MEMBER tone CONSTANT FINAL)
    Q_PROPERTY(QList<DeviceInfoLine> rows MEMBER rows CONSTANT FINAL)
    Q_PROPERTY(QList<DeviceCodecChip> chips MEMBER chips CONSTANT FINAL)
    Q_PROPERTY(bool hasBar MEMBER hasBar CONSTANT FINAL)
    Q_PROPERTY(DeviceUsageBar bar MEMBER bar CONSTANT FINAL)
    Q_PROPERTY(QList<DeviceFigure> stats MEMBER stats CONSTANT FINAL)
    Q_PROPERTY(QString text MEMBER text CONSTANT FINAL)
    Q_PROPERTY(QStringList devices MEMBER devices CONSTANT FINAL)
public:
    QString key, title, icon, tone;
    QList<DeviceInfoLine> rows;
    QList<DeviceCodecChip> chips;
    bool hasBar = false;
    DeviceUsageBar bar;
    QList<DeviceFigure> stats;
    QString text;
    QStringList devices;
    bool operator==(const DeviceSection&) const = default;
};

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
    // DeviceSection rows, from the latest snapshot.
    Q_PROPERTY(GadgetListModel* sections READ sections CONSTANT FINAL)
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
    GadgetListModel* sections() const { return sections_; }

    // The first load, once the layout knows the window; later calls while a snapshot exists do nothing.
    Q_INVOKABLE void load(double pixelRatio, double width, double height);
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void close();

    static QList<DeviceSection> sectionsOf(const DeviceCapabilities& c);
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
    GadgetListModel* sections_ = GadgetListModel::of<DeviceSection>(this);
};

template <>
DevicePage::Dependencies wiredDependencies<DevicePage>();
