/*
 * Checks the device page in three layers: the mapping from a snapshot to sections, the loading
 * state around an asynchronous source, and the QML screen that draws the result. The mapping test
 * changes fields of a sample and looks sections and rows up by key and label, an empty key or
 * label meaning "not found". The loading test uses a coroutine tied to a fake clock, so it decides
 * when an answer arrives. The QML tests load the screen and wait for its first snapshot before
 * they look at items.
 */
#include "features/device/presentation/device_page.h"
#include "l10n/s.h"
#include "support/fake_clock.h"
#include "support/log_capture.h"
#include "support/qml_harness.h"
#include "support/run_task.h"

#include <QQmlEngineExtensionPlugin>

#include <functional>
#include <stdexcept>

#include <gtest/gtest.h>

// Links in the statically built QML module; without it the "import Korvalune" in the scenes below
// would not resolve.
Q_IMPORT_QML_PLUGIN(KorvalunePlugin)

namespace {

// The battery keeps its defaults and so counts as absent. Storage is 750 used out of 1000, and the
// zero cache and profile count are the starting points for the application rules.
DeviceCapabilities sample() {
    DeviceCapabilities c;
    c.display = DeviceInfoService::display(1.0, 1280, 800);
    c.videoCodecs = DeviceInfoService::videoCodecs();
    c.audioCodecs = DeviceInfoService::audioCodecs();
    c.storage = {1000, 250, 750};
    c.cpu = {"Core i5", 4, "x86_64", 3600};
    c.hostname = "salon";
    c.platform = "Linux";
    c.osVersion = "Debian GNU/Linux 12";
    c.app = {"1.0.0", "7", 0, 0, 0};
    return c;
}

// Gives a default section when the key is missing, so a caller tests for absence with an empty
// key. The section is returned by value because the list it comes from is a temporary.
DeviceSection sectionOf(const DeviceCapabilities& c, const QString& key) {
    for (const DeviceSection& s : DevicePage::sectionsOf(c))
        if (s.key == key) return s;
    return {};
}

DeviceInfoLine rowOf(const DeviceSection& section, const QString& label) {
    for (const DeviceInfoLine& r : section.rows)
        if (r.label == label) return r;
    return {};
}

} // namespace

TEST(DeviceSections, BatteryStorageCoresAndApplicationRules) {
    DeviceCapabilities c = sample();
    EXPECT_TRUE(sectionOf(c, "battery").key.isEmpty());
    EXPECT_TRUE(sectionOf(c, "bluetooth").key.isEmpty());

    // Tone and bar run in opposite directions. The tone warns of a low charge, red at 15 even
    // while charging and green at 95. The bar treats the level as a share used, so it is blue at
    // 15 and red at 95.
    c.battery = {15, true, true, {}, {}, 0};
    DeviceSection battery = sectionOf(c, "battery");
    EXPECT_EQ(battery.icon, "battery_charging_full");
    EXPECT_EQ(battery.tone, "#FFFF5C5C");
    EXPECT_EQ(battery.bar.color, "#FF4A9EFF");
    EXPECT_EQ(battery.bar.label, "15% utilises");
    EXPECT_EQ(rowOf(battery, "Niveau").badge, "En charge");
    c.battery = {95, false, true, {}, {}, 0};
    battery = sectionOf(c, "battery");
    EXPECT_EQ(battery.bar.color, "#FFFF5C5C");
    EXPECT_EQ(battery.tone, "#FF4CAF50");
    EXPECT_EQ(battery.icon, "battery_full");
    EXPECT_EQ(rowOf(battery, "Niveau").badge, "Sur batterie");

    DeviceSection storage = sectionOf(c, "storage");
    EXPECT_EQ(storage.bar.color, "#FFFF9800"); // 75 % full
    EXPECT_EQ(storage.bar.percentText, "75.0%");
    EXPECT_EQ(storage.stats.size(), 3);
    c.storage = {};
    storage = sectionOf(c, "storage");
    EXPECT_EQ(storage.text, "Information non disponible sur cette plateforme");
    EXPECT_FALSE(storage.hasBar);
    EXPECT_TRUE(storage.stats.isEmpty());

    // The values sit on both sides of the limits at 4 and 8 cores; 3 falls back to the lower
    // badge.
    for (const auto& [cores, badge] :
         {std::pair{3, "Dual-core"}, {4, "Quad-core"}, {7, "Quad-core"}, {8, "Multi-core"}}) {
        SCOPED_TRACE(cores);
        c.cpu.cores = cores;
        EXPECT_EQ(rowOf(sectionOf(c, "cpu"), "Coeurs").badge, badge);
    }

    // The limit is 100 * 1024 * 1024 = 104,857,600 bytes and is exclusive: the badge needs one
    // byte more. An empty cache has no row at all.
    const struct {
        qint64 cache;
        bool row;
        QString badge;
    } caches[] = {{0, false, ""}, {104'857'600, true, ""}, {104'857'601, true, "Volumineux"}};
    for (const auto& k : caches) {
        SCOPED_TRACE(k.cache);
        c.app.cacheBytes = k.cache;
        const DeviceInfoLine cacheRow = rowOf(sectionOf(c, "app"), "Cache");
        EXPECT_EQ(!cacheRow.label.isEmpty(), k.row);
        if (k.row) { EXPECT_EQ(cacheRow.badge, k.badge); }
    }
    EXPECT_EQ(rowOf(sectionOf(c, "app"), "Profils configures").badge, "Aucun");
    c.app.profileCount = 2;
    EXPECT_EQ(rowOf(sectionOf(c, "app"), "Profils configures").value, "2");
    EXPECT_EQ(rowOf(sectionOf(c, "app"), "Profils configures").badge, "");
    EXPECT_EQ(rowOf(sectionOf(c, "app"), "Version").value, "1.0.0 (+7)");

    EXPECT_EQ(DevicePage::resolutionColor("4K UHD"), "#FFFF9800");
    EXPECT_EQ(DevicePage::resolutionColor("900x650"), "");
    c.bluetoothDevices = {"Casque"};
    EXPECT_EQ(sectionOf(c, "bluetooth").devices, QStringList{"Casque"});
}

TEST(DevicePageLoad, RefreshShowsThePlaceholderAndAnErrorTheRetry) {
    int calls = 0;
    bool fail = false;
    auto clock = std::make_shared<FakeClock>();
    DevicePage page;
    // Each answer waits for the test's clock, so the placeholder shows meanwhile.
    page.setDependencies({[&calls, &fail, clock](double, double width, double) -> QCoro::Task<DeviceCapabilities> {
        // Counted before the wait, so the total covers loads that have started, answered or not.
        // The captures live in the lambda and not in the coroutine frame, so the page must keep
        // the lambda while an answer is pending.
        ++calls;
        co_await clock->delay(std::chrono::seconds(1));
        // The flag is read after the delay: its value when the clock advances decides the outcome,
        // not its value when the load began.
        if (fail) throw std::runtime_error("sonde en panne");
        DeviceCapabilities c = sample();
        c.display = DeviceInfoService::display(1.0, width, 600);
        co_return c;
    }});
    EXPECT_TRUE(page.loading());
    page.load(1.0, 1280, 800);
    page.load(1.0, 1300, 800); // the layout moved before the answer: another load
    EXPECT_EQ(calls, 2);
    // Both pending loads wait for the same second, so one advance releases the two of them.
    clock->advance(std::chrono::seconds(1));
    ASSERT_TRUE(spinUntil([&] { return !page.loading(); }));
    EXPECT_EQ(page.hostname(), "salon");
    EXPECT_EQ(page.platformLine(), "Linux Debian GNU/Linux 12");
    page.load(1.0, 640, 480); // a resize after the snapshot does not reload
    // Lets queued work run first, so that a reload started late would still show in the count.
    drainEvents();
    EXPECT_EQ(calls, 2);

    fail = true;
    // Capturing starts before the refresh, because the exception's own text is expected in the log
    // while the page shows a general message.
    LogCapture log;
    page.refresh();
    EXPECT_TRUE(page.loading());
    clock->advance(std::chrono::seconds(1));
    ASSERT_TRUE(spinUntil([&] { return !page.loading(); }));
    EXPECT_TRUE(page.hasError());
    EXPECT_EQ(page.errorText(), S::of()->failureUnknown());
    EXPECT_TRUE(log.lines().join('\n').contains("sonde en panne"));
    fail = false;
    page.refresh();
    clock->advance(std::chrono::seconds(1));
    ASSERT_TRUE(spinUntil([&] { return !page.loading(); }));
    EXPECT_FALSE(page.hasError());
    // Two loads for the layout and two refreshes; the resize to 640x480 added none.
    EXPECT_EQ(calls, 4);
}

// The screen draws each section from its row: title, accent, bar, figures and text reach their cards.
TEST(DeviceScreenQml, SectionsReachTheirCards) {
    QmlScene scene;
    QQuickItem* root = scene.load("import QtQuick\nimport Korvalune\nDeviceScreen {}", 1280, 800);
    ASSERT_TRUE(root) << scene.errors.toStdString();
    auto* page = root->property("page").value<DevicePage*>();
    ASSERT_TRUE(page);
    ASSERT_TRUE(spinUntil([&] { return !page->loading() && page->sections()->count() > 0; }));
    drainEvents();
    QQuickItem* storage = scene.find("deviceSection_storage");
    ASSERT_TRUE(storage);
    EXPECT_EQ(storage->property("title").toString(), "Stockage");
    // Compared as QColor, so the spelling of the value does not matter; eight digits are read as
    // alpha, red, green, blue.
    EXPECT_EQ(storage->property("accent").value<QColor>(), QColor("#FF4A9EFF"));
    // The index depends on the order of the sections, so the key is asserted before the row is
    // compared with its card.
    const DeviceSection shown = page->sections()->at<DeviceSection>(4);
    ASSERT_EQ(shown.key, "storage");
    QQuickItem* bar = scene.find("deviceBar_storage");
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->isVisible(), shown.hasBar);
    // The storage figures are not fixed by this test, so the bar is compared with the row's own
    // values.
    if (shown.hasBar) { EXPECT_EQ(bar->property("tone").value<QColor>(), QColor(shown.bar.color)); }
    QQuickItem* memory = scene.find("deviceText_memory");
    ASSERT_TRUE(memory);
    EXPECT_TRUE(memory->isVisible());
    EXPECT_EQ(memory->property("text").toString(), "Information non disponible sur cette plateforme");
    EXPECT_TRUE(scene.errors.isEmpty()) << scene.errors.toStdString();
}

// Every row label of the page shows whole, on one line, at the desktop width and at the narrow one.
TEST(DeviceScreenQml, EveryLabelShowsWholeAtEachWidth) {
    for (const QSize size : {QSize(1280, 800), QSize(900, 650), QSize(640, 650)}) {
        SCOPED_TRACE(size.width());
        QmlScene scene;
        QQuickItem* root = scene.load("import QtQuick\nimport Korvalune\nDeviceScreen {}", size.width(), size.height());
        ASSERT_TRUE(root) << scene.errors.toStdString();
        auto* page = root->property("page").value<DevicePage*>();
        ASSERT_TRUE(page);
        ASSERT_TRUE(spinUntil([&] { return !page->loading() && page->sections()->count() > 0; }));
        drainEvents();
        // Rendering a frame makes the pending layout happen, so the label sizes read below are the
        // ones drawn at this width.
        scene.window->grabWindow();
        QList<QQuickItem*> labels;
        // Follows the visual children, which include items that delegates create. It is a
        // std::function because the lambda has to call itself by name.
        const std::function<void(QQuickItem*)> collect = [&](QQuickItem* item) {
            if (item->objectName() == "infoRowLabel") labels << item;
            for (QQuickItem* child : item->childItems()) collect(child);
        };
        collect(root);
        // Without a minimum, a renamed objectName would leave the loop empty and the test would
        // pass with nothing checked.
        ASSERT_GE(labels.size(), 4);
        bool sawRefreshRate = false;
        for (QQuickItem* label : labels) {
            const QString text = label->property("text").toString();
            sawRefreshRate = sawRefreshRate || text == "Taux de rafraichissement";
            EXPECT_FALSE(label->property("truncated").toBool()) << text.toStdString();
            EXPECT_EQ(label->property("lineCount").toInt(), 1) << text.toStdString();
            // The half pixel allows for fractional text widths against the width that the layout
            // assigns.
            EXPECT_LE(label->property("implicitWidth").toDouble(), label->width() + 0.5) << text.toStdString();
        }
        EXPECT_TRUE(sawRefreshRate);
    }
}
