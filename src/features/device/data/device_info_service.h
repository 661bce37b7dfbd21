#pragma once

#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class AppDatabase;
class DeviceProbes;

struct DisplayInfo {
    int widthPx = 0;
    int heightPx = 0;
    double refreshRate = 60.0;
    double pixelRatio = 1.0;
    QStringList hdrFormats;
    QString resolutionLabel;
};

struct CodecInfo {
    QString name;
    bool supported = true;
    bool hardware = false;
    std::optional<QString> detail;
};

struct StorageInfo {
    qint64 totalBytes = 0;
    qint64 freeBytes = 0;
    qint64 usedBytes = 0;

    QString totalFormatted() const { return formatBytes(totalBytes); }
    QString freeFormatted() const { return formatBytes(freeBytes); }
    QString usedFormatted() const { return formatBytes(usedBytes); }
    // "0 B" at or below 0, then 2 decimals under 10 and 1 from 10 on, in B, KB, MB, GB or TB.
    static QString formatBytes(qint64 bytes);
};

struct MemoryInfo {
    qint64 totalBytes = 0;
    qint64 availableBytes = 0;
};

struct NetworkInfo {
    QString connectionType = QStringLiteral("unknown");
    QString ipAddress;
    QString ssid;
    int linkSpeedMbps = 0;
    int signalStrength = 0;
};

struct CpuInfo {
    QString model;
    int cores = 0;
    QString architecture;
    int maxFrequencyMhz = 0;

    QString frequencyFormatted() const;
};

struct BatteryInfo {
    int level = 0;
    bool isCharging = false;
    bool isPresent = false;
    QString status;
    QString health;
    double temperature = 0.0;
};

struct SystemInfo {
    QString locale;
    QString timeZone;
    std::chrono::seconds uptime{0};
    QString runtimeVersion;
    QString model;
    QString manufacturer;
    QString kernel;
    QString osVersion;

    QString uptimeFormatted() const;
};

struct AppInfo {
    QString version;
    QString buildNumber;
    qint64 cacheBytes = 0;
    qint64 databaseBytes = 0;
    int profileCount = 0;

    QString cacheSizeFormatted() const { return StorageInfo::formatBytes(cacheBytes); }
    QString databaseSizeFormatted() const { return StorageInfo::formatBytes(databaseBytes); }
};

struct DeviceCapabilities {
    DisplayInfo display;
    QList<CodecInfo> videoCodecs;
    QList<CodecInfo> audioCodecs;
    StorageInfo storage;
    MemoryInfo memory;
    NetworkInfo network;
    QStringList bluetoothDevices;
    QString hostname;
    QString osVersion;
    QString platform;
    CpuInfo cpu;
    BatteryInfo battery;
    SystemInfo system;
    AppInfo app;
};

// A snapshot of what this machine offers for playback, gathered on request. It holds no state: the device
// screen makes one and calls it once per load or refresh. The probes catch their own errors and give
// their defaults; only a failed platform query outside them reaches the caller.
class DeviceInfoService {
public:
    struct Sources {
        std::shared_ptr<DeviceProbes> probes;
        // The stored provider profiles; none when the database cannot be asked.
        std::function<QCoro::Task<int>()> profileCount;
        QString cacheFolder;
        QString databaseFile;
        QString architectureVariable; // the processor architecture as the system names it
    };

    // This machine, this program's folders and database file, and the profiles `database` stores (none
    // counted without it).
    explicit DeviceInfoService(std::shared_ptr<AppDatabase> database);
    explicit DeviceInfoService(Sources sources);

    QCoro::Task<DeviceCapabilities> getCapabilities(double pixelRatio, double logicalWidth, double logicalHeight);

    static DisplayInfo display(double pixelRatio, double logicalWidth, double logicalHeight);
    static QString resolutionLabel(int widthPx, int heightPx);
    static QList<CodecInfo> videoCodecs();
    static QList<CodecInfo> audioCodecs();
    // The size of every regular file under `folder`, without following links; what was reached on an error.
    static qint64 folderSize(const QString& folder);
    // The name of the running system ("Linux", "Windows", ...).
    static QString platformName();

private:
    std::shared_ptr<Sources> sources_;
};
