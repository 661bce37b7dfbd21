/*
 * Collects storage, processor, battery and system figures from two sources behind one interface.
 * The Linux class reads text files under a root folder, plus statvfs and uname; the Windows class
 * runs WMIC once per query and hands its printed text to the wmic functions, which pick fields by
 * position. Those parsers are compiled on every platform and take plain text, so they work without
 * the tool. Figures that cannot be read stay at their defaults, and no error is reported to the
 * caller.
 */
#include "platform/device_probes.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSysInfo>

#ifdef Q_OS_WIN
#include <QCoro/QCoroProcess>
#endif

#ifdef Q_OS_UNIX
#include <sys/statvfs.h>
#include <sys/utsname.h>
#endif

namespace {

// Text that is not wholly a number, such as "85%", gives 0, which callers cannot tell from a real
// 0.
qint64 integerOr0(const QString& text) {
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? value : 0;
}

} // namespace

namespace wmic {

// Lines are tested trimmed because some may hold only a carriage return; counting those would let
// a header alone pass for a record.
std::optional<QStringList> lastRecord(const QString& output) {
    QStringList lines;
    for (const QString& line : output.trimmed().split(QLatin1Char('\n'))) {
        if (!line.trimmed().isEmpty()) lines << line;
    }
    if (lines.size() < 2) return std::nullopt;
    QStringList fields = lines.last().split(QLatin1Char(','));
    for (QString& field : fields) field = field.trimmed();
    return fields;
}

// The csv format puts the node name first and then the properties in alphabetical order, whatever
// order was asked: Node, FreeSpace, Size. So "PC,40,100" gives 100 total and 40 free.
StorageFigures storage(const QString& output) {
    const auto fields = lastRecord(output);
    if (!fields || fields->size() < 3) return {};
    return {integerOr0(fields->at(2)), integerOr0(fields->at(1))};
}

CpuFigures cpu(const QString& output) {
    const auto fields = lastRecord(output);
    // Node, MaxClockSpeed, Name, NumberOfCores: the last is not used but counts towards the four,
    // so dropping it from cpuArguments() would leave every record too short.
    if (!fields || fields->size() < 4) return {};
    return {fields->at(2), int(integerOr0(fields->at(1)))};
}

BatteryFigures battery(const QString& output) {
    const auto fields = lastRecord(output);
    if (!fields || fields->size() < 3) return {};
    BatteryFigures figures;
    figures.present = true;
    // Node, BatteryStatus, EstimatedChargeRemaining: "PC,2,87" gives charging at 87, and any other
    // status counts as not charging.
    figures.charging = integerOr0(fields->at(1)) == 2;
    figures.level = int(integerOr0(fields->at(2)));
    return figures;
}

void modelAndMaker(const QString& output, SystemFigures& figures) {
    const auto fields = lastRecord(output);
    if (!fields || fields->size() < 3) return;
    figures.manufacturer = fields->at(1);
    figures.model = fields->at(2);
}

void kernel(const QString& output, SystemFigures& figures) {
    const auto fields = lastRecord(output);
    if (!fields || fields->size() < 3) return;
    figures.kernel = QStringLiteral("NT %1 (Build %2)").arg(fields->at(2), fields->at(1));
}

// Reads the first 14 characters as yyyymmddhhmmss and ignores what follows them. A short,
// non-numeric or impossible time leaves the uptime as it was, and so does a boot time that is not
// before now; booting 90 seconds ago gives 90.
void bootTime(const QString& output, const QDateTime& now, SystemFigures& figures) {
    const auto fields = lastRecord(output);
    if (!fields || fields->isEmpty()) return;
    const QString text = fields->last().trimmed();
    if (text.size() < 14) return;
    int parts[6];
    const int offsets[6][2] = {{0, 4}, {4, 2}, {6, 2}, {8, 2}, {10, 2}, {12, 2}};
    for (int i = 0; i < 6; ++i) {
        bool ok = false;
        parts[i] = text.mid(offsets[i][0], offsets[i][1]).toInt(&ok);
        if (!ok) return;
    }
    const QDateTime boot(QDate(parts[0], parts[1], parts[2]), QTime(parts[3], parts[4], parts[5]));
    if (!boot.isValid()) return;
    const qint64 seconds = boot.secsTo(now);
    if (seconds > 0) figures.uptimeSeconds = seconds;
}

QStringList storageArguments() {
    return {"logicaldisk", "where", "DeviceID=\"C:\"", "get", "Size,FreeSpace", "/format:csv"};
}
QStringList cpuArguments() { return {"cpu", "get", "Name,MaxClockSpeed,NumberOfCores", "/format:csv"}; }
QStringList batteryArguments() {
    return {"path", "Win32_Battery", "get", "EstimatedChargeRemaining,BatteryStatus", "/format:csv"};
}
QStringList modelArguments() { return {"computersystem", "get", "Model,Manufacturer", "/format:csv"}; }
QStringList kernelArguments() { return {"os", "get", "Version,BuildNumber", "/format:csv"}; }
QStringList bootTimeArguments() { return {"os", "get", "LastBootUpTime", "/format:csv"}; }

} // namespace wmic

// Order matters: "x86_64" also contains "x86", so the 64-bit test comes first. The bare "86"
// catches names like "i686", and a name that matches nothing, such as "aarch64", comes back
// unchanged.
QString architectureName(const QString& raw) {
    if (raw.contains(QLatin1String("AMD64")) || raw.contains(QLatin1String("x86_64"))) return QStringLiteral("x86_64");
    if (raw.contains(QLatin1String("ARM64"))) return QStringLiteral("ARM64");
    if (raw.contains(QLatin1String("x86")) || raw.contains(QLatin1String("86"))) return QStringLiteral("x86");
    return raw;
}

namespace {

// Reads the kernel's files under a root; a file that cannot be read gives an empty text.
class LinuxDeviceProbes final : public DeviceProbes {
public:
    explicit LinuxDeviceProbes(QString root) : root_(std::move(root)) {}

    QCoro::Task<StorageFigures> storage() override {
        StorageFigures figures;
#ifdef Q_OS_UNIX
        struct statvfs info {};
        if (::statvfs(QFile::encodeName(root_).constData(), &info) == 0) {
            // Widened before multiplying, since 2,000,000 blocks of 4096 bytes make 8,192,000,000,
            // past 32 bits. f_bavail, used below, counts what an ordinary user may still fill,
            // without the blocks reserved for root.
            figures.totalBytes = qint64(info.f_blocks) * qint64(info.f_frsize);
            figures.freeBytes = qint64(info.f_bavail) * qint64(info.f_frsize);
        }
#endif
        co_return figures;
    }

    QCoro::Task<CpuFigures> cpu() override {
        CpuFigures figures;
        for (const QString& line : read("proc/cpuinfo").split(QLatin1Char('\n'))) {
            const QString key = line.section(QLatin1Char(':'), 0, 0).trimmed();
            if (key == QLatin1String("model name") || key == QLatin1String("Model") ||
                key == QLatin1String("Hardware")) {
                figures.model = line.section(QLatin1Char(':'), 1).trimmed();
                // "model name" is the preferred key, so the first one ends the search; the other
                // two are kept provisionally and a later match replaces them.
                if (key == QLatin1String("model name")) break;
            }
        }
        // cpufreq gives kHz.
        const qint64 khz = integerOr0(read("sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq"));
        // 3600000 kHz gives 3600; an unreadable file gives 0.
        figures.maxFrequencyMhz = int(khz / 1000);
        co_return figures;
    }

    QCoro::Task<BatteryFigures> battery() override {
        const QDir supplies(QDir(root_).filePath(QStringLiteral("sys/class/power_supply")));
        // Sorted by name, so with several batteries the first one is the one reported.
        for (const QString& name : supplies.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            const QString base = QStringLiteral("sys/class/power_supply/") + name + QLatin1Char('/');
            if (read(base + "type").trimmed() != QLatin1String("Battery")) continue;
            // A missing "present" file reads as empty and so does not rule the battery out.
            if (read(base + "present").trimmed() == QLatin1String("0")) continue;
            BatteryFigures figures;
            figures.present = true;
            figures.level = int(integerOr0(read(base + "capacity")));
            figures.status = read(base + "status").trimmed();
            figures.charging = figures.status == QLatin1String("Charging");
            figures.health = read(base + "health").trimmed();
            figures.temperature = double(integerOr0(read(base + "temp"))) / 10.0; // tenths of a degree
            co_return figures;
        }
        co_return BatteryFigures{};
    }

    QCoro::Task<SystemFigures> system() override {
        SystemFigures figures;
        figures.manufacturer = read("sys/class/dmi/id/sys_vendor").trimmed();
        figures.model = read("sys/class/dmi/id/product_name").trimmed();
        // "/proc/uptime" starts with the seconds since boot, with fractions.
        const QString uptime = read("proc/uptime").section(QLatin1Char(' '), 0, 0).section(QLatin1Char('.'), 0, 0);
        figures.uptimeSeconds = std::max<qint64>(0, integerOr0(uptime));
#ifdef Q_OS_UNIX
        struct utsname names {};
        // uname describes the running machine, so it is asked only for the real root; another root
        // falls back to its own osrelease file, which holds the release without the system name.
        if (root_ == QLatin1String("/") && ::uname(&names) == 0)
            figures.kernel =
                QString::fromLocal8Bit(names.sysname) + QLatin1Char(' ') + QString::fromLocal8Bit(names.release);
#endif
        if (figures.kernel.isEmpty()) figures.kernel = read("proc/sys/kernel/osrelease").trimmed();
        co_return figures;
    }

private:
    // relative must not start with a slash: QDir::filePath returns an absolute path as it is,
    // which would leave root_. At most 1 MiB is read.
    QString read(const QString& relative) const {
        QFile file(QDir(root_).filePath(relative));
        if (!file.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(file.read(1 << 20));
    }

    QString root_;
};

#ifdef Q_OS_WIN
// Runs "wmic" from the system folder's wbem directory, by its absolute path and with an argument list;
// never through a shell or the search path.
class WmicDeviceProbes final : public DeviceProbes {
public:
    QCoro::Task<StorageFigures> storage() override { co_return wmic::storage(co_await run(wmic::storageArguments())); }
    QCoro::Task<CpuFigures> cpu() override { co_return wmic::cpu(co_await run(wmic::cpuArguments())); }
    QCoro::Task<BatteryFigures> battery() override { co_return wmic::battery(co_await run(wmic::batteryArguments())); }
    QCoro::Task<SystemFigures> system() override {
        // The queries run one after another, each filling its own fields, so one that fails leaves
        // the others' results in place.
        SystemFigures figures;
        wmic::modelAndMaker(co_await run(wmic::modelArguments()), figures);
        wmic::kernel(co_await run(wmic::kernelArguments()), figures);
        wmic::bootTime(co_await run(wmic::bootTimeArguments()), QDateTime::currentDateTime(), figures);
        co_return figures;
    }

private:
    // Whatever the exit code, what the tool printed; nothing when it cannot start.
    static QCoro::Task<QString> run(QStringList arguments) {
        const QString systemRoot = qEnvironmentVariable("SystemRoot", QStringLiteral("C:\\Windows"));
        QProcess process;
        process.setProgram(QDir(systemRoot).filePath(QStringLiteral("System32/wbem/WMIC.exe")));
        process.setArguments(arguments);
        if (!co_await qCoro(process).start(QIODevice::ReadOnly)) co_return QString();
        // After 15 seconds the wait ends and whatever was printed so far is returned; the QProcess
        // destructor then kills a tool still running.
        co_await qCoro(process).waitForFinished(std::chrono::seconds(15));
        co_return QString::fromLocal8Bit(process.readAllStandardOutput());
    }
};
#endif

} // namespace

std::shared_ptr<DeviceProbes> DeviceProbes::linuxFiles(QString root) {
    return std::make_shared<LinuxDeviceProbes>(std::move(root));
}

std::shared_ptr<DeviceProbes> DeviceProbes::forThisSystem() {
#ifdef Q_OS_WIN
    return std::make_shared<WmicDeviceProbes>();
#else
    return linuxFiles(QStringLiteral("/"));
#endif
}
