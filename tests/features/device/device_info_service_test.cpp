/*
 * Checks how device figures are read and shown, from raw tool output up to a finished snapshot.
 * Plain numbers go to the formatters and the display classifier. WMIC text and a fake /proc and
 * /sys tree go to the probes, which must give zeros, false or empty text when their input is
 * missing or malformed. The last test builds the service over such a tree and reads one snapshot
 * through it. Probe and service calls return coroutine tasks, which runTask turns into values.
 */
#include "features/device/data/device_info_service.h"
#include "platform/device_probes.h"
#include "support/run_task.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// QFile::open does not create directories, so the parents come first. The content is flushed when
// the local QFile is destroyed on return, which lets a probe read it right after. A failed
// ASSERT_TRUE leaves this helper, not the calling test.
void write(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

} // namespace

TEST(DeviceFormats, BytesFrequencyAndUptime) {
    // Units step by 1024 and stop at TB: 250,000,000,000 / 1024^3 gives 232.8 GB, while 2 * 1024^5
    // stays 2048.0 TB. From KB up, a value below 10 has two decimals and a larger one has one. A
    // negative count reads as zero.
    const std::pair<qint64, QString> bytes[] = {
        {0, "0 B"},
        {-1, "0 B"},
        {512, "512.0 B"},
        {1024, "1.00 KB"},
        {1536, "1.50 KB"},
        {10 * 1024, "10.0 KB"},
        {250'000'000'000, "232.8 GB"},
        {2 * 1024LL * 1024 * 1024 * 1024 * 1024, "2048.0 TB"},
    };
    for (const auto& [count, text] : bytes) {
        SCOPED_TRACE(count);
        EXPECT_EQ(StorageInfo::formatBytes(count), text);
    }
    // An unknown clock, 0, gives an empty text. The GHz step divides by 1000, not 1024, so 3600
    // becomes 3.60.
    const std::pair<int, QString> frequencies[] = {{0, ""}, {800, "800 MHz"}, {999, "999 MHz"}, {3600, "3.60 GHz"}};
    for (const auto& [mhz, text] : frequencies) {
        SCOPED_TRACE(mhz);
        EXPECT_EQ((CpuInfo{{}, 4, {}, mhz}).frequencyFormatted(), text);
    }
    // Units that would lead with zero are dropped, but the minutes stay, so 0 s still reads "0m".
    // The days carry the French "j".
    const std::pair<qint64, QString> uptimes[] = {
        {45 * 60, "45m"}, {3 * 3600 + 5 * 60, "3h 5m"}, {2 * 86400 + 4 * 3600 + 30 * 60, "2j 4h 30m"}, {0, "0m"}};
    for (const auto& [seconds, text] : uptimes) {
        SCOPED_TRACE(seconds);
        SystemInfo info;
        info.uptime = std::chrono::seconds(seconds);
        EXPECT_EQ(info.uptimeFormatted(), text);
    }
}

TEST(DeviceFormats, DisplayClassesAndArchitecture) {
    // The doubles are logical sizes; w and h are the physical pixels expected after scaling.
    // 1280x800 at 1.5 gives 1920x1200, and 333x201 at 1.25 gives 416.25x251.25, which loses its
    // fractions. 900x650 is taller than 540 but narrower than 960, so it gets no class and is
    // labelled by its pixels.
    const struct {
        double ratio, width, height;
        int w, h;
        QString label;
    } displays[] = {
        {1.5, 1280, 800, 1920, 1200, "1080p FHD"}, {1.0, 1280, 800, 1280, 800, "720p HD"},
        {1.0, 900, 650, 900, 650, "900x650"},      {1.0, 800, 1280, 800, 1280, "720p HD"}, // portrait: its height
        {2.0, 1920, 1080, 3840, 2160, "4K UHD"},   {1.0, 2560, 1440, 2560, 1440, "1440p QHD"},
        {1.0, 960, 540, 960, 540, "540p qHD"},     {1.25, 333, 201, 416, 251, "416x251"},
    };
    for (const auto& d : displays) {
        SCOPED_TRACE(d.label.toStdString());
        const DisplayInfo info = DeviceInfoService::display(d.ratio, d.width, d.height);
        EXPECT_EQ(info.widthPx, d.w);
        EXPECT_EQ(info.heightPx, d.h);
        EXPECT_EQ(info.resolutionLabel, d.label);
        // display() is given no refresh rate, so 60 is expected whatever the size.
        EXPECT_EQ(info.refreshRate, 60.0);
    }
    const std::pair<QString, QString> architectures[] = {{"AMD64", "x86_64"}, {"x86_64", "x86_64"}, {"ARM64", "ARM64"},
                                                         {"x86", "x86"},      {"IA64", "IA64"},     {"", ""}};
    for (const auto& [raw, shown] : architectures) {
        SCOPED_TRACE(raw.toStdString());
        EXPECT_EQ(architectureName(raw), shown);
    }
    EXPECT_EQ(DeviceInfoService::videoCodecs().size(), 7);
    EXPECT_EQ(DeviceInfoService::audioCodecs().size(), 8);
    EXPECT_EQ(DeviceInfoService::audioCodecs()[2].name, "EAC3 (Dolby Digital+)");
}

TEST(WmicOutput, EachProbeReadsItsLastRecord) {
    // A laptop: CR CR LF endings as the tool writes them, blank lines between.
    const QString laptopBattery = "\r\r\nNode,BatteryStatus,EstimatedChargeRemaining\r\r\nPC-ZOE,2,15\r\r\n";
    // Status 2 counts as charging and status 1 does not. The figures must come from the record,
    // past the header and the blank lines.
    const BatteryFigures charging = wmic::battery(laptopBattery);
    EXPECT_TRUE(charging.present);
    EXPECT_TRUE(charging.charging);
    EXPECT_EQ(charging.level, 15);
    EXPECT_FALSE(wmic::battery("Node,BatteryStatus,EstimatedChargeRemaining\nPC,1,80\n").charging);
    // A desktop: the battery line has 2 fields; or no output at all (the tool missing).
    for (const QString& none : {QString("Node,BatteryStatus,EstimatedChargeRemaining\nDESKTOP,\n"), QString()}) {
        const BatteryFigures b = wmic::battery(none);
        EXPECT_FALSE(b.present);
        EXPECT_EQ(b.level, 0);
    }

    // The CSV output lists the properties alphabetically after Node, so the clock stands before
    // the name.
    const CpuFigures cpu = wmic::cpu("Node,MaxClockSpeed,Name,NumberOfCores\r\nPC,3600,Intel(R) Core(TM) i7,8\r\n");
    EXPECT_EQ(cpu.model, "Intel(R) Core(TM) i7");
    EXPECT_EQ(cpu.maxFrequencyMhz, 3600);
    // A record without its fourth field is refused whole: the name and clock it does hold are not
    // kept.
    const CpuFigures short3 = wmic::cpu("Node,MaxClockSpeed,Name\nPC,3600,Intel\n");
    EXPECT_TRUE(short3.model.isEmpty());
    EXPECT_EQ(short3.maxFrequencyMhz, 0);
    EXPECT_EQ(wmic::cpu("Node,MaxClockSpeed,Name,NumberOfCores\nPC,fast,Intel,8\n").maxFrequencyMhz, 0);

    // Free space comes before size; reading them the other way round would report more free bytes
    // than the disk has.
    const StorageFigures disk = wmic::storage("Node,FreeSpace,Size\r\nPC,100000000000,250000000000\r\n");
    EXPECT_EQ(disk.totalBytes, 250'000'000'000);
    EXPECT_EQ(disk.freeBytes, 100'000'000'000);
    EXPECT_EQ(wmic::storage("Node,FreeSpace,Size\nPC,lots,250\n").freeBytes, 0);
    EXPECT_EQ(wmic::storage("PC,1,2\n").totalBytes, 0); // no header line

    // The three parsers fill one shared object, so none may reset what another wrote. The
    // assertions wait until the last call to show it.
    SystemFigures system;
    wmic::modelAndMaker("Node,Manufacturer,Model\r\nPC,LENOVO,ThinkPad X1\r\n", system);
    wmic::kernel("Node,BuildNumber,Version\r\nPC,19045,10.0.19045\r\n", system);
    // A fixed time makes the uptime exact: 12:00 minus a boot at 09:30:00 is 9000 s. The fraction
    // and the +060 suffix leave that result unchanged.
    const QDateTime now(QDate(2026, 3, 5), QTime(12, 0));
    wmic::bootTime("Node,LastBootUpTime\r\nPC,20260305093000.500000+060\r\n", now, system);
    EXPECT_EQ(system.manufacturer, "LENOVO");
    EXPECT_EQ(system.model, "ThinkPad X1");
    EXPECT_EQ(system.kernel, "NT 10.0.19045 (Build 19045)");
    EXPECT_EQ(system.uptimeSeconds, 2 * 3600 + 30 * 60);

    // The second stamp lies 21 h 30 min after now and would give a negative uptime. The third is
    // long enough to pass a length check, so its letters must be what refuses it.
    const QString badBoots[] = {"Node,LastBootUpTime\nPC,2026030509300\n",  // 13 characters
                                "Node,LastBootUpTime\nPC,20260306093000\n", // in the future
                                "Node,LastBootUpTime\nPC,2026AB0509300000\n"};
    for (const QString& boot : badBoots) {
        SCOPED_TRACE(boot.toStdString());
        SystemFigures figures;
        wmic::bootTime(boot, now, figures);
        EXPECT_EQ(figures.uptimeSeconds, 0);
    }
    // Size is asked for first, yet the parser above meets FreeSpace first, because the output has
    // its own order. The quotes around C: are part of the condition and must reach the tool.
    EXPECT_EQ(wmic::storageArguments(),
              (QStringList{"logicaldisk", "where", "DeviceID=\"C:\"", "get", "Size,FreeSpace", "/format:csv"}));
}

TEST(LinuxProbes, ReadTheKernelFilesOfAFakeTree) {
    QTemporaryDir root;
    const QString r = root.path() + "/";
    write(r + "proc/cpuinfo", "processor\t: 0\nvendor_id\t: GenuineIntel\nmodel name\t: Intel(R) Core(TM) i5-8250U\n\n"
                              "processor\t: 1\nmodel name\t: Intel(R) Core(TM) i5-8250U\n");
    // The kernel writes this value in kHz: 3,400,000 / 1000 is the 3400 MHz expected below.
    write(r + "sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq", "3400000\n");
    // The mains adapter is listed beside the battery, so the probe has to choose by type and not
    // by position.
    write(r + "sys/class/power_supply/AC/type", "Mains\n");
    write(r + "sys/class/power_supply/BAT0/type", "Battery\n");
    write(r + "sys/class/power_supply/BAT0/capacity", "87\n");
    write(r + "sys/class/power_supply/BAT0/status", "Charging\n");
    write(r + "sys/class/power_supply/BAT0/health", "Good\n");
    write(r + "sys/class/dmi/id/sys_vendor", "LENOVO\n");
    write(r + "sys/class/dmi/id/product_name", "20KH006M\n");
    write(r + "proc/uptime", "187385.62 702135.01\n");
    write(r + "proc/sys/kernel/osrelease", "6.1.0-18-amd64\n");

    const auto probes = DeviceProbes::linuxFiles(root.path());
    const CpuFigures cpu = runTask(probes->cpu());
    EXPECT_EQ(cpu.model, "Intel(R) Core(TM) i5-8250U");
    EXPECT_EQ(cpu.maxFrequencyMhz, 3400);
    const BatteryFigures battery = runTask(probes->battery());
    EXPECT_TRUE(battery.present);
    EXPECT_TRUE(battery.charging);
    EXPECT_EQ(battery.level, 87);
    EXPECT_EQ(battery.health, "Good");
    const SystemFigures system = runTask(probes->system());
    EXPECT_EQ(system.manufacturer, "LENOVO");
    EXPECT_EQ(system.model, "20KH006M");
    EXPECT_EQ(system.uptimeSeconds, 187385);
    EXPECT_EQ(system.kernel, "6.1.0-18-amd64");
    // The size comes from the real volume that holds the temporary folder, so no exact number can
    // be expected.
    EXPECT_GT(runTask(probes->storage()).totalBytes, 0);

    // Nothing readable: every probe gives its defaults.
    QTemporaryDir empty;
    const auto bare = DeviceProbes::linuxFiles(empty.path() + "/missing");
    EXPECT_FALSE(runTask(bare->battery()).present);
    EXPECT_TRUE(runTask(bare->cpu()).model.isEmpty());
    EXPECT_EQ(runTask(bare->system()).uptimeSeconds, 0);
    EXPECT_EQ(runTask(bare->storage()).totalBytes, 0);
}

TEST(DeviceInfo, ASnapshotMeasuresTheProgramsOwnFiles) {
    QTemporaryDir root;
    // The cache must add up to 1000 + 24 = 1024 bytes, subfolder included. Following the link to
    // the 4096-byte database would give 5120.
    write(root.path() + "/cache/a.bin", QByteArray(1000, 'a'));
    write(root.path() + "/cache/sub/b.bin", QByteArray(24, 'b'));
    write(root.path() + "/docs/korvalune.db", QByteArray(4096, 'd'));
    QFile::link(root.path() + "/docs/korvalune.db", root.path() + "/cache/link.db"); // not followed
    write(root.path() + "/proc/uptime", "120.5 1.0\n");

    DeviceInfoService service({DeviceProbes::linuxFiles(root.path()), []() -> QCoro::Task<int> { co_return 2; },
                               root.path() + "/cache", root.path() + "/docs/korvalune.db", "AMD64"});
    const DeviceCapabilities c = runTask(service.getCapabilities(1.5, 1280, 800));
    EXPECT_EQ(c.display.resolutionLabel, "1080p FHD");
    EXPECT_EQ(c.app.cacheBytes, 1024);
    EXPECT_EQ(c.app.databaseBytes, 4096);
    EXPECT_EQ(c.app.profileCount, 2);
    EXPECT_FALSE(c.app.version.isEmpty());
    EXPECT_NE(c.app.version, "2.5.5");
    EXPECT_EQ(c.cpu.architecture, "x86_64");
    EXPECT_GE(c.cpu.cores, 1);
    EXPECT_EQ(c.system.uptime, std::chrono::seconds(120));
    // The tree has no power supply folder and no memory file, hence no battery here and a memory
    // total of 0 below.
    EXPECT_FALSE(c.battery.isPresent);
    EXPECT_EQ(c.platform, "Linux");
    EXPECT_EQ(c.network.connectionType, "unknown");
    EXPECT_EQ(c.memory.totalBytes, 0);
    // Volume figures differ between machines, so the relation between them is checked.
    EXPECT_EQ(c.storage.usedBytes, c.storage.totalBytes - c.storage.freeBytes);
}
