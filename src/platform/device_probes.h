#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

// Raw figures the machine reports about itself; every probe yields its defaults when it cannot read.
struct StorageFigures {
    qint64 totalBytes = 0;
    qint64 freeBytes = 0;
};

struct CpuFigures {
    QString model;
    int maxFrequencyMhz = 0;
};

struct BatteryFigures {
    bool present = false;
    int level = 0;
    bool charging = false;
    QString status;
    QString health;
    double temperature = 0.0;
};

struct SystemFigures {
    QString manufacturer;
    QString model;
    QString kernel;
    qint64 uptimeSeconds = 0;
};

// The machine's storage, processor, battery and system figures. On Windows they come from the "wmic"
// tool, run by its absolute path with fixed argument lists; on Linux from the kernel's proc and sys files,
// statvfs and uname, without starting any process.
class DeviceProbes {
public:
    virtual ~DeviceProbes() = default;

    virtual QCoro::Task<StorageFigures> storage() = 0;
    virtual QCoro::Task<CpuFigures> cpu() = 0;
    virtual QCoro::Task<BatteryFigures> battery() = 0;
    virtual QCoro::Task<SystemFigures> system() = 0;

    // The probes of the running system.
    static std::shared_ptr<DeviceProbes> forThisSystem();
    // Linux probes reading their files under `root` (the real ones under "/").
    static std::shared_ptr<DeviceProbes> linuxFiles(QString root);
};

// What the "wmic" tool prints with "/format:csv", read the one way every probe reads it.
namespace wmic {

// The fields of the output's last non-blank line, each trimmed; none when fewer than two such lines
// (a header and a record) remain.
std::optional<QStringList> lastRecord(const QString& output);

StorageFigures storage(const QString& output);
CpuFigures cpu(const QString& output);
BatteryFigures battery(const QString& output);
// Model and maker, kernel and boot time, into what came before.
void modelAndMaker(const QString& output, SystemFigures& figures);
void kernel(const QString& output, SystemFigures& figures);
void bootTime(const QString& output, const QDateTime& now, SystemFigures& figures);

// The argument lists of each probe.
QStringList storageArguments();
QStringList cpuArguments();
QStringList batteryArguments();
QStringList modelArguments();
QStringList kernelArguments();
QStringList bootTimeArguments();

} // namespace wmic

// "PROCESSOR_ARCHITECTURE"-style names as shown: AMD64 and x86_64 give "x86_64", ARM64 "ARM64", x86 "x86".
QString architectureName(const QString& raw);
