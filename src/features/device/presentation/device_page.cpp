/*
 * Turns a snapshot of the machine into the cards of the device screen, and decides when that
 * snapshot is read. Loading and refreshing both go through `start`, which numbers each attempt.
 * The coroutine in `DevicePageTasks` awaits the loader and writes back only if its number is still
 * the latest and the page is neither closed nor destroyed. `sectionsOf` then maps the snapshot to
 * cards without touching the page's state, so it gives the same cards for the same input.
 */
#include "features/device/presentation/device_page.h"

#include "core/errors/failure_text.h"

#include <QPointer>

namespace {

const QString kBlue = QStringLiteral("#FF4A9EFF");
const QString kGreen = QStringLiteral("#FF4CAF50");
const QString kRed = QStringLiteral("#FFFF5C5C");
const QString kOrange = QStringLiteral("#FFFF9800");
const QString kPurple = QStringLiteral("#FF8B5CF6");
const QString kSecondary; // the theme's secondary text colour
const QString kUnavailable = QStringLiteral("Information non disponible sur cette plateforme");

DeviceInfoLine row(const QString& label, const QString& value, const QString& badge = {},
                   const QString& badgeColor = kBlue, const QString& valueColor = QStringLiteral("primary")) {
    return {label, value, badge, badgeColor, valueColor};
}

DeviceSection section(const QString& key, const QString& title, const QString& icon, const QString& accent) {
    DeviceSection s;
    s.key = key;
    s.title = title;
    s.icon = icon;
    s.tone = accent;
    return s;
}

// Only the bar's width is clamped to 0..100; text and colour come from the figure as given. For 75
// the bar fills three quarters, reads "75.0%" and is orange.
void setBar(DeviceSection& section, double percent, const QString& label) {
    section.hasBar = true;
    section.bar = {std::clamp(percent, 0.0, 100.0), QString::number(percent, 'f', 1) + QLatin1Char('%'),
                   label + QStringLiteral(" utilises"), DevicePage::barColor(percent)};
}

QList<DeviceCodecChip> chips(const QList<CodecInfo>& codecs) {
    QList<DeviceCodecChip> out;
    for (const CodecInfo& c : codecs) out.append({c.name, c.supported, c.hardware, c.detail.value_or(QString())});
    return out;
}

} // namespace

// A friend of the page, so that a static coroutine can write its private fields. It holds the page
// through a QPointer instead of `this`, because the page may be destroyed while the loader is
// awaited.
class DevicePageTasks {
public:
    // The parameters are taken by value: the coroutine outlives the call that started it, so its
    // frame must own the loader and the figures.
    static QCoro::Task<> load(QPointer<DevicePage> page, DevicePage::Loader loader, int generation, double ratio,
                              double width, double height) {
        // The outcome waits in locals, since the page may only be touched after the check that
        // follows the await.
        std::optional<DeviceCapabilities> snapshot;
        QString error;
        try {
            snapshot = co_await loader(ratio, width, height);
        } catch (...) {
            error = shownFailureText(QStringLiteral("[DEVICE] Capabilities not read"), std::current_exception());
        }
        // Applied only while the screen is shown, and only for the latest load.
        if (!page || page->closed_ || generation != page->generation_) co_return;
        if (snapshot) {
            // The snapshot is moved into the page first, so the cards have to be built from the
            // page's copy; the local one is spent.
            page->capabilities_ = std::move(snapshot);
            page->sections_->setRows(DevicePage::sectionsOf(*page->capabilities_));
        } else {
            // Only the error is set here. After a failed refresh the earlier snapshot and its
            // cards stay in place beside it.
            page->error_ = error;
        }
        page->loading_ = false;
        // Emitted last, so that bindings read the new snapshot or error together with the ended
        // loading state.
        emit page->changed();
    }
};

DevicePage::DevicePage(QObject* parent) : QObject(parent) {}

DevicePage::~DevicePage() = default;

void DevicePage::setDependencies(Dependencies dependencies) { loader_ = std::move(dependencies.loader); }

// Until a snapshot exists, each call records the figures, even when it starts nothing. After a
// failed load `loading_` is false, so a resize is only remembered, and the next `refresh` reads
// with the newest figures.
void DevicePage::load(double pixelRatio, double width, double height) {
    if (capabilities_ || closed_) return;
    const bool first = !sized_;
    ratio_ = pixelRatio;
    width_ = width;
    height_ = height;
    sized_ = true;
    // The layout's first figures start the load; changes before a snapshot arrived start another.
    if (first || loading_) start();
}

// The old snapshot is kept, so header and cards stay filled during the reload. `changed` goes out
// before `start` because a loader that finishes at once would signal its result inside that call,
// and the loading state must be announced first.
void DevicePage::refresh() {
    if (closed_) return;
    loading_ = true;
    error_.reset();
    emit changed();
    start();
}

// Nothing clears this flag again: later loads and refreshes return at once, and a result still
// under way is dropped.
void DevicePage::close() { closed_ = true; }

void DevicePage::start() {
    // The application's loader is fetched only when none was handed in, and is then kept for later
    // loads.
    if (!loader_) setDependencies(wiredDependencies<DevicePage>());
    // Raising the number first makes every earlier load stale, so a slow old answer cannot
    // overwrite a newer one. The returned task is dropped; the coroutine runs on by itself.
    DevicePageTasks::load(this, loader_, ++generation_, ratio_, width_, height_);
}

QString DevicePage::hostname() const { return capabilities_ ? capabilities_->hostname : QString(); }

QString DevicePage::platformLine() const {
    return capabilities_ ? capabilities_->platform + QLatin1Char(' ') + capabilities_->osVersion : QString();
}

// The limits are exclusive: exactly 90 is still orange and exactly 70 still blue.
QString DevicePage::barColor(double percent) {
    if (percent > 90) return kRed;
    if (percent > 70) return kOrange;
    return kBlue;
}

// The tests run from the highest resolution down and the first match wins, so a label naming two
// of them takes the higher one's colour.
QString DevicePage::resolutionColor(const QString& label) {
    if (label.contains(QLatin1String("4K"))) return kOrange;
    if (label.contains(QLatin1String("1440"))) return kPurple;
    if (label.contains(QLatin1String("1080"))) return kBlue;
    if (label.contains(QLatin1String("720"))) return kGreen;
    return kSecondary;
}

// The order of the appends is the order of the cards. Battery and Bluetooth are left out when the
// machine has none; the other cards are built for every snapshot, with a text where figures are
// lacking.
QList<DeviceSection> DevicePage::sectionsOf(const DeviceCapabilities& c) {
    QList<DeviceSection> out;

    DeviceSection display = section("display", "Ecran", "tv", kBlue);
    QList<DeviceInfoLine> rows;
    rows << row("Resolution", QStringLiteral("%1 x %2").arg(c.display.widthPx).arg(c.display.heightPx),
                c.display.resolutionLabel, resolutionColor(c.display.resolutionLabel));
    rows << row("Taux de rafraichissement", QString::number(c.display.refreshRate, 'f', 0) + " Hz");
    rows << row("Densite", QString::number(c.display.pixelRatio, 'f', 1) + "x");
    if (!c.display.hdrFormats.isEmpty()) rows << row("HDR", c.display.hdrFormats.join(", "), "HDR", kOrange);
    else rows << row("HDR", "Non supporte", {}, kBlue, kSecondary);
    display.rows = rows;
    out << display;

    DeviceSection video = section("video", "Codecs Video", "videocam", kPurple);
    video.chips = chips(c.videoCodecs);
    out << video;
    DeviceSection audio = section("audio", "Codecs Audio", "audiotrack", kGreen);
    audio.chips = chips(c.audioCodecs);
    out << audio;

    DeviceSection cpu = section("cpu", "Processeur", "developer_board", kOrange);
    // `rows` is reused from card to card and must be emptied before each use. The display card
    // keeps its own lines, since QList copies on write.
    rows.clear();
    if (!c.cpu.model.isEmpty()) rows << row("Modele", c.cpu.model);
    const int cores = c.cpu.cores;
    if (cores >= 8) rows << row("Coeurs", QString::number(cores), "Multi-core", kPurple);
    else if (cores >= 4) rows << row("Coeurs", QString::number(cores), "Quad-core", kBlue);
    else rows << row("Coeurs", QString::number(cores), "Dual-core", kSecondary);
    if (!c.cpu.architecture.isEmpty()) rows << row("Architecture", c.cpu.architecture);
    if (c.cpu.maxFrequencyMhz > 0) rows << row("Frequence max", c.cpu.frequencyFormatted());
    cpu.rows = rows;
    out << cpu;

    DeviceSection storage = section("storage", "Stockage", "storage", kBlue);
    // A total of 0, the default when nothing was read, must not reach the division below.
    if (c.storage.totalBytes < 1) {
        storage.text = kUnavailable;
    } else {
        // Both sizes are cast to double, as integer division would give 0 for any disk that is not
        // full. 300 of 400 units gives 75.0.
        setBar(storage, double(c.storage.usedBytes) / double(c.storage.totalBytes) * 100.0, c.storage.usedFormatted());
        storage.stats = {{"Utilise", StorageInfo::formatBytes(c.storage.usedBytes), kBlue},
                         {"Libre", c.storage.freeFormatted(), kGreen},
                         {"Total", StorageInfo::formatBytes(c.storage.totalBytes), kSecondary}};
    }
    out << storage;

    DeviceSection memory = section("memory", "Memoire RAM", "memory", kPurple);
    memory.text = kUnavailable;
    out << memory;

    if (c.battery.isPresent) {
        const int level = c.battery.level;
        // The limits are exclusive here too: 50 is orange and 20 is red. In the icon choice below,
        // charging wins over the level.
        const QString accent = level > 50 ? kGreen : level > 20 ? kOrange : kRed;
        const QString icon = c.battery.isCharging ? "battery_charging_full"
                             : level > 80         ? "battery_full"
                             : level > 20         ? "battery_3_bar"
                                                  : "battery_alert";
        DeviceSection battery = section("battery", "Batterie", icon, accent);
        setBar(battery, level, QString::number(level) + "%");
        battery.rows = {c.battery.isCharging ? row("Niveau", QString::number(level) + "%", "En charge", kGreen)
                                             : row("Niveau", QString::number(level) + "%", "Sur batterie", kSecondary)};
        out << battery;
    }

    const QString type = c.network.connectionType.toLower();
    // These defaults cover any type not matched below. "mobile" replaces only the label and keeps
    // the default icon and colour.
    QString networkLabel = "Inconnu", networkIcon = "signal_cellular_alt", networkColor = kSecondary;
    if (type == "wifi") {
        networkLabel = "Wi-Fi";
        networkIcon = "wifi";
        networkColor = kBlue;
    } else if (type == "ethernet") {
        networkLabel = "Ethernet (filaire)";
        networkIcon = "settings_ethernet";
        networkColor = kGreen;
    } else if (type == "mobile") {
        networkLabel = "Donnees mobiles";
    }
    DeviceSection network = section("network", "Reseau", networkIcon, networkColor);
    // The badge shows the type as the snapshot gave it, in capitals, so an unrecognised one can
    // still be read beside "Inconnu".
    network.rows = {row("Type de connexion", networkLabel, c.network.connectionType.toUpper(), networkColor)};
    network.text = QStringLiteral("Information reseau non disponible");
    out << network;

    if (!c.bluetoothDevices.isEmpty()) {
        DeviceSection bluetooth = section("bluetooth", "Bluetooth", "bluetooth", kBlue);
        bluetooth.devices = c.bluetoothDevices;
        out << bluetooth;
    }

    DeviceSection system = section("system", "Systeme", "settings_applications", kSecondary);
    rows.clear();
    if (!c.system.osVersion.isEmpty()) rows << row("OS", c.system.osVersion);
    if (!c.system.model.isEmpty()) rows << row("Modele", c.system.model);
    if (!c.system.manufacturer.isEmpty()) rows << row("Fabricant", c.system.manufacturer);
    if (!c.system.kernel.isEmpty()) rows << row("Noyau", c.system.kernel);
    rows << row("Langue", c.system.locale) << row("Fuseau horaire", c.system.timeZone)
         << row("Qt", c.system.runtimeVersion);
    if (c.system.uptime.count() > 0) rows << row("Uptime", c.system.uptimeFormatted());
    system.rows = rows;
    out << system;

    DeviceSection app = section("app", "Application", "apps", kPurple);
    rows.clear();
    // Version 1.2.0 with build 45 reads "1.2.0 (+45)", with the badge "v1.2.0".
    rows << row("Version", c.app.version + " (+" + c.app.buildNumber + ")", "v" + c.app.version, kPurple);
    // The badge appears above 100 * 1024 * 1024 bytes; a cache of exactly that size gets none.
    if (c.app.cacheBytes > 0)
        rows << row("Cache", c.app.cacheSizeFormatted(), c.app.cacheBytes > 104'857'600 ? "Volumineux" : QString(),
                    kRed);
    if (c.app.databaseBytes > 0) rows << row("Base de donnees", c.app.databaseSizeFormatted());
    rows << row("Profils configures", QString::number(c.app.profileCount),
                c.app.profileCount == 0 ? "Aucun" : QString(), kSecondary);
    app.rows = rows;
    out << app;
    return out;
}
