/*
 * Checks the way from a stored or system language code to the text on screen: codes are reduced to
 * a bare language, a catalogue is looked up for it, and gaps are filled from French. S::of() takes
 * its language from the current ThemeManager, and French applies when there is none. The
 * catalogues and the service locator are shared by the whole process, so a test that changes them
 * has to put them back before it ends.
 */
#include "core/di/service_locator.h"
#include "core/theme/theme_manager.h"
#include "l10n/locale_names.h"
#include "l10n/s.h"
#include "platform/preferences_store.h"

#include <gtest/gtest.h>

namespace {

TEST(LocaleNames, NormalisesAliasesAndChecksSupport) {
    // Region and script are dropped after either separator, and the old codes iw, in and mo map to
    // he, id and ro. Normalising is separate from support: "iw" becomes "he", which is still not
    // an interface language.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"fr", "fr"},         {"fr_CA", "fr"}, {"fr-CA", "fr"}, {"zh_Hant", "zh"},
        {"zh-Hant-TW", "zh"}, {"en_US", "en"}, {"iw", "he"},    {"in", "id"},
        {"mo", "ro"},         {"pt_BR", "pt"}, {"", ""}};
    for (const auto& [input, expected] : cases) EXPECT_EQ(canonicalLanguageCode(input), expected) << input;

    for (const auto& code : supportedLanguageCodes()) EXPECT_TRUE(isSupportedLanguage(code)) << code.toStdString();
    EXPECT_EQ(supportedLanguageCodes().join(','), "ar,de,en,es,fr,it,ja,nl,pt,ru,tr,zh");
    EXPECT_FALSE(isSupportedLanguage("he"));
    EXPECT_FALSE(isSupportedLanguage("iw"));
    // Normalising comes first, so "en_GB" resolves to English, while a code that is unknown even
    // then gives French.
    EXPECT_EQ(resolveInterfaceLanguage("xx"), "fr");
    EXPECT_EQ(resolveInterfaceLanguage("en_GB"), "en");
}

TEST(S, LooksUpTheLanguageOfALocale) {
    const auto fr = lookupS("fr_CA");
    EXPECT_EQ(fr->localeName(), "fr");
    EXPECT_EQ(fr->navHome(), "Accueil");
    EXPECT_EQ(fr->quitApp(), "Quitter Korvalune ?");
    EXPECT_EQ(fr->onboardingSubtitle1(),
              "Ajoutez vos propres serveurs, fichiers M3U ou portails.\nKorvalune lit tout, vous contrôlez tout.");
    const auto en = lookupS("en");
    EXPECT_EQ(en->localeName(), "en");
    EXPECT_EQ(en->navHome(), "Home");
    EXPECT_EQ(en->daysCount(1), "1 day");
    EXPECT_EQ(en->daysCount(12), "12 days");
    EXPECT_EQ(fr->daysCount(12), "12 jours");
    EXPECT_EQ(fr->hiddenCategoriesSummary(3, 40), "3 catégories masquées sur 40");
    EXPECT_EQ(lookupS("zh_Hant")->localeName(), "zh");

    // Unlike resolveInterfaceLanguage, lookupS throws on an unsupported language, so a caller with
    // an unchecked code has to resolve it first. FAIL() is reached only if nothing was thrown.
    try {
        lookupS("he");
        FAIL() << "he is not an interface language";
    } catch (const UnsupportedLocaleError& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith("S.delegate failed to load unsupported locale \"he\"."));
    }
}

TEST(S, MissingTextFallsBackToFrench) {
    // For the lookups below, German consists of these two entries alone. The fallback works key by
    // key: navHome stays German while navSeries comes out in French, and a key unknown to both
    // returns itself.
    S::installCatalogue(
        "de", {{"navHome", "Startseite"}, {"daysCount", "{count, plural, one {1 Tag} other {{count} Tage}}"}});
    const auto de = lookupS("de");
    EXPECT_EQ(de->navHome(), "Startseite");
    EXPECT_EQ(de->navSeries(), "Séries");
    EXPECT_EQ(de->daysCount(2), "2 Tage");
    EXPECT_EQ(de->channelsCount(2), "Chaînes (2)");
    EXPECT_EQ(de->text("noSuchKey"), "noSuchKey");
    // The expectations above don't stop the test when they fail, so this still runs and later
    // tests don't meet the two-entry catalogue.
    S::reloadCatalogue("de");
}

TEST(S, OfFollowsTheThemeManagerLocale) {
    auto& locator = serviceLocator();
    locator.reset();
    EXPECT_EQ(S::of()->localeName(), "fr");

    auto store = std::make_shared<PreferencesStore>();
    store->setString("app_locale", "xx");
    locator.registerLazySingleton<ThemeManager>([store] { return std::make_shared<ThemeManager>(store); });
    // An unknown stored language is kept as stored but the interface shows French.
    EXPECT_EQ(locator.get<ThemeManager>()->locale(), "xx");
    EXPECT_EQ(S::of()->localeName(), "fr");

    // setLocale is a coroutine, so the test waits for it to end before reading the store. The code
    // is saved in its normalised form, "en" for "en_US".
    QCoro::waitFor(locator.get<ThemeManager>()->setLocale(QStringLiteral("en_US")));
    EXPECT_EQ(*store->getString("app_locale"), "en");
    EXPECT_EQ(S::of()->navHome(), "Home");
    // A restored backup's language shows at once.
    store->setString("app_locale", "ja");
    // The line above wrote to the store behind the manager's back; this call makes it read the
    // value again.
    locator.get<ThemeManager>()->reloadFromStore();
    EXPECT_EQ(S::of()->localeName(), "ja");

    // A manager made for a while (nested, as a test's) gives back the language it found when it goes.
    {
        auto other = std::make_shared<PreferencesStore>();
        other->setString("app_locale", "ar");
        ThemeManager nested(other);
        EXPECT_EQ(S::of()->localeName(), "ar");
    }
    EXPECT_EQ(S::of()->localeName(), "ja");
    locator.reset();
    EXPECT_EQ(S::of()->localeName(), "fr");
}

TEST(S, EveryListedKeyHasAFrenchText) {
    // French is what the other languages fall back to, so a key missing here would appear on
    // screen as its raw name.
    const auto fr = lookupS("fr");
    for (const auto& info : sKeys()) EXPECT_NE(fr->text(info.key), info.key) << info.key.toStdString();
}

} // namespace
