/*
 * Checks the theme from stored preference to finished colour, text style and grid layout. A
 * ThemeManager reads its values from a PreferencesStore and writes changes back through coroutine
 * setters, which the tests block on with QCoro::waitFor before looking at the result. Palettes,
 * text styles and breakpoints are plain functions of a mode, font or width, so their expected
 * values stand here as literals. Stores made without a path serve where nothing has to outlive the
 * test; a path is given where the file itself matters.
 */
#include "core/di/service_locator.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_text_styles.h"
#include "core/theme/grid_size_preference.h"
#include "core/theme/preference_write_error.h"
#include "core/theme/responsive.h"
#include "core/theme/theme_manager.h"
#include "platform/preferences_store.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The service locator is global to the process. It is reset on both sides of each test, so that a
// manager or store registered elsewhere is not picked up here, nor one from here by a later test.
class ThemeTest : public ::testing::Test {
protected:
    void SetUp() override { serviceLocator().reset(); }
    void TearDown() override { serviceLocator().reset(); }

    // Registers the manager together with the very store it was built on, so that lookups of
    // either one agree. The locator holds both until the reset in TearDown.
    std::shared_ptr<ThemeManager> registerManager(std::shared_ptr<PreferencesStore> store) {
        auto manager = std::make_shared<ThemeManager>(store);
        serviceLocator().registerSingleton<ThemeManager>(manager);
        serviceLocator().registerSingleton<PreferencesStore>(store);
        return manager;
    }
};

TEST_F(ThemeTest, LoadsDefaultsAndStoredValues) {
    auto empty = std::make_shared<PreferencesStore>();
    ThemeManager defaults(empty);
    EXPECT_EQ(defaults.themeMode(), AppThemeMode::dark);
    EXPECT_EQ(defaults.accentColor().rgba(), 0xFF4A9EFFu);
    EXPECT_EQ(defaults.locale(), "fr");
    EXPECT_EQ(defaults.fontPreference(), FontPreference::inter);

    struct Case {
        const char* mode;
        AppThemeMode expected;
    };
    // The stored name is matched with its case: "light" is known, while "Light" falls back to dark
    // just as the unknown "sepia" does.
    for (const auto& c : {Case{"light", AppThemeMode::light}, Case{"grey", AppThemeMode::grey},
                          Case{"Light", AppThemeMode::dark}, Case{"sepia", AppThemeMode::dark}}) {
        auto store = std::make_shared<PreferencesStore>();
        store->setString("theme_mode", c.mode);
        EXPECT_EQ(ThemeManager(store).themeMode(), c.expected) << c.mode;
    }

    auto store = std::make_shared<PreferencesStore>();
    // The colour is stored as a signed int with the same 32 bits: 0xFFEC4899 is beyond the int
    // range and becomes -1292135. Reading it back has to undo this, alpha included.
    store->setInt("accent_color", static_cast<int>(0xFFEC4899u));
    store->setString("app_locale", "en");
    store->setString("app_font_preference", "jetbrainsMono");
    ThemeManager loaded(store);
    EXPECT_EQ(loaded.accentColor().rgba(), 0xFFEC4899u);
    EXPECT_EQ(loaded.locale(), "en");
    EXPECT_EQ(loaded.fontPreference(), FontPreference::jetbrainsMono);
    // An unknown font name falls back to Inter. A new manager is built to read the changed store.
    store->setString("app_font_preference", "comicSans");
    EXPECT_EQ(ThemeManager(store).fontPreference(), FontPreference::inter);
}

TEST_F(ThemeTest, SettersStoreAndNotifyOnlyOnChange) {
    // A real file is needed here, since a second store reads it back further down. The directory
    // is removed when dir goes out of scope.
    QTemporaryDir dir;
    const QString path = dir.filePath("preferences.json");
    auto store = std::make_shared<PreferencesStore>(path);
    ThemeManager manager(store);
    int notified = 0;
    QObject::connect(&manager, &ThemeManager::changed, [&] { ++notified; });

    // These four values equal the defaults, so each setter returns without a signal and without a
    // write. The store stays empty: a default is not written down merely because it was chosen.
    QCoro::waitFor(manager.setAccentColor(QColor::fromRgba(0xFF4A9EFF)));
    QCoro::waitFor(manager.setThemeMode(AppThemeMode::dark));
    QCoro::waitFor(manager.setLocale("fr"));
    QCoro::waitFor(manager.setFontPreference(FontPreference::inter));
    EXPECT_EQ(notified, 0);
    EXPECT_TRUE(store->keys().isEmpty());

    // Four real changes give one signal each, hence the count of 4 below.
    QCoro::waitFor(manager.setThemeMode(AppThemeMode::grey));
    QCoro::waitFor(manager.setAccentColor(QColor::fromRgba(0xFF10B981)));
    QCoro::waitFor(manager.setLocale("en"));
    QCoro::waitFor(manager.setFontPreference(FontPreference::jetbrainsMono));
    EXPECT_EQ(notified, 4);
    EXPECT_EQ(*store->getString("theme_mode"), "grey");
    // The cast back to unsigned recovers the ARGB value from the signed int in the store.
    EXPECT_EQ(static_cast<quint32>(*store->getInt("accent_color")), 0xFF10B981u);
    EXPECT_EQ(*store->getString("app_locale"), "en");
    EXPECT_EQ(*store->getString("app_font_preference"), "jetbrainsMono");

    // What was stored is what the next run reads.
    ThemeManager restarted(std::make_shared<PreferencesStore>(path));
    EXPECT_EQ(restarted.themeMode(), AppThemeMode::grey);
    EXPECT_EQ(restarted.accentColor().rgba(), 0xFF10B981u);
    EXPECT_EQ(restarted.locale(), "en");
    EXPECT_EQ(restarted.fontPreference(), FontPreference::jetbrainsMono);

    // A deprecated code is stored in its current form.
    QCoro::waitFor(manager.setLocale("iw"));
    EXPECT_EQ(*store->getString("app_locale"), "he");
}

TEST_F(ThemeTest, FailedWriteKeepsTheValueAndNotifiesNoOne) {
    // On Linux no directory can be created under /proc, even by root, so the write is bound to
    // fail.
    auto store = std::make_shared<PreferencesStore>("/proc/krv-no-such-dir/preferences.json");
    ThemeManager manager(store);
    int notified = 0;
    QObject::connect(&manager, &ThemeManager::changed, [&] { ++notified; });
    bool thrown = false;
    // The exception comes out at the co_await, so it is caught inside a coroutine. The lambda is
    // kept in a named variable because its captures live in the lambda object, which must outlast
    // the running coroutine.
    auto attempt = [&]() -> QCoro::Task<> {
        try {
            co_await manager.setThemeMode(AppThemeMode::light);
        } catch (const PreferenceWriteError&) { thrown = true; }
    };
    QCoro::waitFor(attempt());
    EXPECT_TRUE(thrown);
    // The new mode holds in memory although it was not stored, and changed is not emitted. Code
    // that relies on the signal alone does not hear of this mode.
    EXPECT_EQ(manager.themeMode(), AppThemeMode::light);
    EXPECT_EQ(notified, 0);
}

TEST_F(ThemeTest, PalettesAndStylesFollowTheManager) {
    // Without a theme manager: the dark palette and Inter.
    EXPECT_EQ(AppColors::background(AppThemeMode::dark).rgba(), 0xFF0A0A0Fu);
    EXPECT_EQ(AppTextStyles().bodyMedium().family, "Inter");
    EXPECT_EQ(AppTextStyles().bodyMedium().color.rgba(), 0xFFFFFFFFu);

    auto manager = std::make_shared<ThemeManager>(std::make_shared<PreferencesStore>());
    // Builds the styles anew from the manager's present mode and font at each call, so the checks
    // below see light mode and Roboto once those are set.
    const auto styles = [&] { return AppTextStyles(manager->themeMode(), manager->fontFamily()); };
    QCoro::waitFor(manager->setThemeMode(AppThemeMode::grey));
    EXPECT_EQ(AppColors::textPrimary(manager->themeMode()).rgba(), 0xFFE0E0E0u);
    EXPECT_EQ(AppColors::surface(manager->themeMode()).rgba(), 0xFF3A3A40u);
    const AppTheme grey = manager->buildTheme();
    // Grey counts as a dark theme: isLight is true for the light mode below, not for this one.
    EXPECT_FALSE(grey.isLight);
    EXPECT_EQ(grey.background.rgba(), 0xFF2A2A2Eu);
    EXPECT_EQ(grey.surfaceContainerHighest.rgba(), 0xFF4A4A52u);

    QCoro::waitFor(manager->setThemeMode(AppThemeMode::light));
    QCoro::waitFor(manager->setFontPreference(FontPreference::roboto));
    EXPECT_EQ(AppColors::background(manager->themeMode()).rgba(), 0xFFF5F5F5u);
    EXPECT_EQ(AppColors::shimmerBase(manager->themeMode()).rgba(), 0xFFE8E8ECu);
    const TextStyle title = styles().titleLarge();
    EXPECT_EQ(title.family, "Roboto");
    EXPECT_EQ(title.size, 20);
    EXPECT_EQ(title.weight, 600);
    EXPECT_EQ(title.color.rgba(), 0xFF1A1A1Au);
    EXPECT_EQ(styles().bodySmall().color.rgba(), 0xFF6B6B80u);
    const AppTheme light = manager->buildTheme();
    EXPECT_TRUE(light.isLight);
    EXPECT_EQ(light.cardBorderColor.rgba(), 0xFFEEEEEEu);
    // An exact comparison works here: QColor keeps alpha in 16 bits, where 0.6 is 39321 of 65535.
    EXPECT_EQ(light.focusColor.alphaF(), 0.6f);
    EXPECT_EQ(light.headlineMedium.size, 24);
}

TEST_F(ThemeTest, ResponsiveBreakpoints) {
    struct Row {
        double w;
        bool desktop;
        int poster, live, nav;
        double tile, logo, padding, spacing;
    };
    // Widths come in pairs on either side of 600, 1000 and 1400, and the boundary itself belongs
    // to the wider range: 599 gives 3 poster columns, 600 gives 4. Tile height, logo, padding and
    // spacing change at 1000 only, together with isDesktop; there the tiles shrink from 80 to 64
    // while the padding grows from 12 to 16.
    const std::vector<Row> rows = {
        {599, false, 3, 1, 2, 80, 56, 12, 10}, {600, false, 4, 2, 2, 80, 56, 12, 10},
        {999, false, 4, 2, 2, 80, 56, 12, 10}, {1000, true, 6, 3, 3, 64, 44, 16, 12},
        {1399, true, 6, 3, 3, 64, 44, 16, 12}, {1400, true, 8, 4, 5, 64, 44, 16, 12},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(Responsive::isDesktop(r.w), r.desktop) << r.w;
        EXPECT_EQ(Responsive::posterGridColumns(r.w), r.poster) << r.w;
        EXPECT_EQ(Responsive::liveListColumns(r.w), r.live) << r.w;
        EXPECT_EQ(Responsive::navCardColumns(r.w), r.nav) << r.w;
        EXPECT_EQ(Responsive::channelTileHeight(r.w), r.tile) << r.w;
        EXPECT_EQ(Responsive::channelLogoSize(r.w), r.logo) << r.w;
        EXPECT_EQ(Responsive::gridPadding(r.w), r.padding) << r.w;
        EXPECT_EQ(Responsive::gridSpacing(r.w), r.spacing) << r.w;
    }
}

TEST_F(ThemeTest, PosterColumnsWithTheStoredGridSize) {
    // No store yet: compact.
    EXPECT_EQ(Responsive::posterGridColumnsWithPreference(1200, nullptr), 7);

    auto store = std::make_shared<PreferencesStore>();
    registerManager(store);
    struct Case {
        const char* stored;
        double w;
        int expected;
    };
    // Compared with the plain counts above, large turns 8 columns into 7 at 1400 and micro turns
    // them into 12, while normal keeps the 6 at 1000. The unknown "huge" gives 7 there, as compact
    // does. The case without a stored value must come first, because all cases share one store and
    // nothing removes the key.
    for (const auto& c :
         {Case{nullptr, 1200, 7}, Case{"large", 500, 2}, Case{"large", 1400, 7}, Case{"micro", 1400, 12},
          Case{"tiny", 700, 6}, Case{"normal", 1000, 6}, Case{"huge", 1000, 7}}) {
        if (c.stored) store->setString("grid_columns_preference", c.stored);
        EXPECT_EQ(Responsive::posterGridColumnsWithPreference(c.w, store.get()), c.expected)
            << (c.stored ? c.stored : "none");
    }
    // The store still holds "huge" from the last case, so this shows load() falling back as well.
    EXPECT_EQ(GridSizePreferences::load(*store), GridSizePreference::compact);
    QCoro::waitFor(GridSizePreferences::save(*store, GridSizePreference::tiny));
    EXPECT_EQ(*store->getString("grid_columns_preference"), "tiny");
    EXPECT_EQ(GridSizePreferences::load(*store), GridSizePreference::tiny);
}

// The keyboard focus frame stands out 3:1 from the background and both surfaces in every mode, for
// the default accent and for accents close to a mode's own colours; an accent that already does is
// kept as it is.
TEST_F(ThemeTest, FocusRingStandsOutOnEveryPalette) {
    for (AppThemeMode mode : {AppThemeMode::dark, AppThemeMode::light, AppThemeMode::grey}) {
        const Palette palette = AppColors::palette(mode);
        for (QRgb accent : {0xFF4A9EFFu, 0xFFFFD700u, 0xFF1E1E2Eu, 0xFFF5F5F5u, 0xFF8B5CF6u}) {
            SCOPED_TRACE(QStringLiteral("mode %1 accent %2").arg(int(mode)).arg(accent, 8, 16).toStdString());
            const QColor ring = AppColors::focusRing(palette, QColor::fromRgba(accent));
            // One ring colour has to satisfy all three surfaces at once, since the focused item
            // may lie on any of them.
            for (const QColor& behind : {palette.background, palette.surface, palette.surfaceVariant})
                EXPECT_GE(AppColors::contrast(ring, behind), 3.0);
        }
    }
    EXPECT_EQ(AppColors::focusRing(AppColors::palette(AppThemeMode::dark), AppColors::primary()), AppColors::primary());
    EXPECT_NE(AppColors::focusRing(AppColors::palette(AppThemeMode::light), AppColors::primary()), AppColors::primary())
        << "the default blue is too pale on white";
    // Checks the measure itself at its upper end: with the 0.05 the WCAG formula adds to both
    // luminances, white on black is 1.05 / 0.05 = 21.
    EXPECT_NEAR(AppColors::contrast(Qt::black, Qt::white), 21.0, 0.01);
}

// Text on a filled button reads at 4.5:1: dark on yellow and cyan, white on dark fills as before.
TEST_F(ThemeTest, TextOnAFillReadsAtTheAaContrast) {
    for (QRgb fill : {0xFFFFD700u, 0xFF00E5FFu, 0xFF22D3EEu, 0xFF4A9EFFu, 0xFF4CAF50u, 0xFF1E1E2Eu, 0xFFFF5C5Cu}) {
        SCOPED_TRACE(QString::number(fill, 16).toStdString());
        EXPECT_GE(AppColors::contrast(AppColors::textOn(QColor::fromRgba(fill)), QColor::fromRgba(fill)), 4.5);
    }
    // These two pin the direction of the choice, which the ratio alone leaves open. White on the
    // yellow would reach only about 1.4:1.
    EXPECT_EQ(AppColors::textOn(QColor(0x1E, 0x1E, 0x2E)), QColor(Qt::white));
    EXPECT_NE(AppColors::textOn(QColor(0xFF, 0xD7, 0x00)), QColor(Qt::white));
}

} // namespace
