/*
 * Gathers what the device screen tells about the machine and the app: display, storage, processor,
 * battery, system and the app's own data. One constructor collects the real sources, the other
 * takes them ready made, and `getCapabilities` reads from them in turn and fills one result. The
 * formatting functions turn the raw numbers into short texts. Work that outlives a wait holds its
 * own share of the sources, not the service.
 */
#include "features/device/data/device_info_service.h"

#include "core/database/app_database.h"
#include "core/database/profile_queries.h"
#include "core/utils/app_version.h"
#include "platform/device_probes.h"
#include "platform/folders.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLocale>
#include <QSysInfo>
#include <QThread>
#include <QTimeZone>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>

#include <cmath>

QString StorageInfo::formatBytes(qint64 bytes) {
    if (bytes <= 0) return QStringLiteral("0 B");
    static const char* const units[] = {"B", "KB", "MB", "GB", "TB"};
    double value = double(bytes);
    int index = 0;
    // Divides by 1024 until the value fits its unit and stops at TB, the last entry. 1536 becomes
    // 1.5 and prints as "1.50 KB"; 20480 prints as "20.0 KB", since values from 10 up get one
    // decimal.
    while (value >= 1024 && index < 4) {
        value /= 1024;
        ++index;
    }
    return QString::number(value, 'f', value >= 10 ? 1 : 2) + QLatin1Char(' ') + QLatin1String(units[index]);
}

QString CpuInfo::frequencyFormatted() const {
    // Below 1 the frequency counts as unknown and gives an empty text. 800 prints as "800 MHz" and
    // 3600 as "3.60 GHz".
    if (maxFrequencyMhz < 1) return {};
    if (maxFrequencyMhz < 1000) return QString::number(maxFrequencyMhz) + QStringLiteral(" MHz");
    return QString::number(maxFrequencyMhz / 1000.0, 'f', 2) + QStringLiteral(" GHz");
}

QString SystemInfo::uptimeFormatted() const {
    // Whole units, rounded down: 93784 seconds are 1563 minutes, 26 hours and 1 day, shown as "1j
    // 2h 3m". Under a minute gives "0m".
    const qint64 minutes = uptime.count() / 60;
    const qint64 hours = minutes / 60;
    const qint64 days = hours / 24;
    if (days < 1 && hours < 1) return QStringLiteral("%1m").arg(minutes);
    if (days < 1) return QStringLiteral("%1h %2m").arg(hours).arg(minutes % 60);
    return QStringLiteral("%1j %2h %3m").arg(days).arg(hours % 24).arg(minutes % 60);
}

namespace {

QCoro::Task<int> storedProfileCount(std::weak_ptr<AppDatabase> source) {
    // The lock keeps the database alive until the query has ended. If it is already gone, the
    // count is 0.
    const auto database = source.lock();
    if (!database) co_return 0;
    const auto profiles = co_await database->providerProfiles().getProfiles();
    co_return int(profiles.size());
}

} // namespace

DeviceInfoService::DeviceInfoService(std::shared_ptr<AppDatabase> database)
    : DeviceInfoService([&database] {
          Sources sources;
          sources.probes = DeviceProbes::forThisSystem();
          if (database) {
              // Only a weak pointer goes into the stored function, so this service does not keep
              // the database open after its owner lets go.
              std::weak_ptr<AppDatabase> held = database;
              sources.profileCount = [held] { return storedProfileCount(held); };
          }
          sources.cacheFolder = Folders::cache();
          sources.databaseFile = QDir(Folders::documents()).filePath(QStringLiteral("korvalune.db"));
#ifdef Q_OS_WIN
          sources.architectureVariable = qEnvironmentVariable("PROCESSOR_ARCHITECTURE");
#else
          sources.architectureVariable = QSysInfo::currentCpuArchitecture();
#endif
          return sources;
      }()) {
}

// Shared ownership lets a running `getCapabilities` keep the sources after the service is
// destroyed.
DeviceInfoService::DeviceInfoService(Sources sources) : sources_(std::make_shared<Sources>(std::move(sources))) {}

QString DeviceInfoService::resolutionLabel(int widthPx, int heightPx) {
    // The longer side decides, so portrait and landscape get the same label. 1080 by 2400 gives
    // 2400, which lies between 1920 and 2560: "1080p FHD". The tests must run from the largest
    // down, as the first match wins.
    const int longer = std::max(widthPx, heightPx);
    if (longer >= 3840) return QStringLiteral("4K UHD");
    if (longer >= 2560) return QStringLiteral("1440p QHD");
    if (longer >= 1920) return QStringLiteral("1080p FHD");
    if (longer >= 1280) return QStringLiteral("720p HD");
    if (longer >= 960) return QStringLiteral("540p qHD");
    return QStringLiteral("%1x%2").arg(widthPx).arg(heightPx);
}

DisplayInfo DeviceInfoService::display(double pixelRatio, double logicalWidth, double logicalHeight) {
    DisplayInfo info;
    // Rounds to the nearest pixel, because cutting off a product just under a whole number would
    // lose one. 1280 by 720 at ratio 1.5 gives 1920 by 1080.
    info.widthPx = int(std::lround(logicalWidth * pixelRatio));
    info.heightPx = int(std::lround(logicalHeight * pixelRatio));
    info.pixelRatio = pixelRatio;
    info.resolutionLabel = resolutionLabel(info.widthPx, info.heightPx);
    return info;
}

// A fixed list: the system is not asked which of these it can decode.
QList<CodecInfo> DeviceInfoService::videoCodecs() {
    QList<CodecInfo> out;
    for (const char* name : {"H.264 / AVC", "H.265 / HEVC", "VP9", "AV1", "MPEG-4", "MPEG-2", "VP8"})
        out << CodecInfo{QString::fromUtf8(name)};
    return out;
}

QList<CodecInfo> DeviceInfoService::audioCodecs() {
    QList<CodecInfo> out;
    for (const char* name :
         {"AAC", "AC3 (Dolby Digital)", "EAC3 (Dolby Digital+)", "DTS", "Opus", "FLAC", "MP3", "Vorbis"})
        out << CodecInfo{QString::fromUtf8(name)};
    return out;
}

qint64 DeviceInfoService::folderSize(const QString& folder) {
    qint64 total = 0;
    // Links are left out and linked folders are not entered, so nothing outside the folder is
    // counted and a link cycle cannot trap the walk. A missing folder yields 0.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        if (info.isFile() && !info.isSymLink()) total += info.size();
    }
    return total;
}

QString DeviceInfoService::platformName() {
#if defined(Q_OS_WIN)
    return QStringLiteral("Windows");
#elif defined(Q_OS_LINUX)
    return QStringLiteral("Linux");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("macOS");
#else
    return QSysInfo::kernelType();
#endif
}

QCoro::Task<DeviceCapabilities> DeviceInfoService::getCapabilities(double pixelRatio, double logicalWidth,
                                                                   double logicalHeight) {
    // Taken before the first wait: from here on only this copy is used, so the service may be
    // destroyed while the coroutine is suspended.
    const auto sources = sources_;
    DeviceCapabilities c;
    c.display = display(pixelRatio, logicalWidth, logicalHeight);
    c.videoCodecs = videoCodecs();
    c.audioCodecs = audioCodecs();

    const StorageFigures storage = co_await sources->probes->storage();
    c.storage = {storage.totalBytes, storage.freeBytes, storage.totalBytes - storage.freeBytes};

    c.hostname = QSysInfo::machineHostName();
    c.osVersion = QSysInfo::prettyProductName();

    const CpuFigures cpu = co_await sources->probes->cpu();
    c.cpu = {cpu.model, QThread::idealThreadCount(), architectureName(sources->architectureVariable),
             cpu.maxFrequencyMhz};

    const BatteryFigures battery = co_await sources->probes->battery();
    // Without a battery the default value stays, and the probe's other battery figures are
    // ignored.
    if (battery.present)
        c.battery = {battery.level, battery.charging, true, battery.status, battery.health, battery.temperature};

    const SystemFigures system = co_await sources->probes->system();
    c.system.model = system.model;
    c.system.manufacturer = system.manufacturer;
    c.system.kernel = system.kernel;
    // A negative uptime from the probe is raised to 0, so the formatted text never shows a minus
    // sign.
    c.system.uptime = std::chrono::seconds(std::max<qint64>(0, system.uptimeSeconds));
    c.system.locale = QLocale::system().name();
    c.system.timeZone = QDateTime::currentDateTime().timeZoneAbbreviation();
    c.system.runtimeVersion = QString::fromLatin1(qVersion()).section(QLatin1Char(' '), 0, 0);
    c.system.osVersion = c.osVersion;

    c.app.version = QString::fromLatin1(kAppVersion);
    c.app.buildNumber = QString::fromLatin1(kAppBuildNumber);
    // The walk reads the whole cache folder: off the UI thread.
    if (!sources->cacheFolder.isEmpty()) {
        // `run` copies the folder's path and calls a static function, so the worker thread shares
        // nothing with the service.
        QFuture<qint64> walk = QtConcurrent::run(&DeviceInfoService::folderSize, sources->cacheFolder);
        c.app.cacheBytes = co_await walk;
    }
    const QFileInfo database(sources->databaseFile);
    // A database file that does not exist yet counts as 0 bytes.
    c.app.databaseBytes = database.isFile() ? database.size() : 0;
    if (sources->profileCount) {
        // A failed count costs only this one figure; all that was gathered before is still
        // returned.
        try {
            c.app.profileCount = co_await sources->profileCount();
        } catch (...) { c.app.profileCount = 0; }
    }

    c.platform = platformName();
    co_return c;
}
