/*
 * Checks two conversions without a player: stored subtitle preferences into a
 * SubtitleConfiguration and its mpv option strings, and mpv's JSON track list into the entries of
 * a TrackSelection. Preferences hold the names of enum values, which are loaded, combined into a
 * configuration and written out as options. Both directions put up with bad input: unknown names
 * give defaults, and an unreadable list still gives the auto and no entries.
 */
#include "core/player/subtitle_style.h"
#include "core/player/track_selection.h"
#include "platform/preferences_store.h"

#include <gtest/gtest.h>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Returns the value of the first option with this name. The marker for a missing one keeps it
// apart from an option that is present but empty.
QString option(const SubtitleConfiguration& c, const char* name) {
    for (const auto& [key, value] : c.mpvOptions())
        if (key == QLatin1String(name)) return value;
    return QStringLiteral("<absent>");
}

} // namespace

TEST(SubtitleStyle, EmptyPreferencesGiveMediumWhiteOnSemiTransparentBlack) {
    PreferencesStore preferences;
    const SubtitleConfiguration c = SubtitleStylePreference::buildConfiguration(preferences);
    EXPECT_TRUE(c.visible);
    EXPECT_EQ(c.fontSize, 32);
    // Colors are packed as 0xAARRGGBB, the same order as in the option text. An alpha of AA is 170
    // of 255, about two thirds opaque.
    EXPECT_EQ(c.color, 0xFFFFFFFFu);
    EXPECT_EQ(c.backgroundColor, 0xAA000000u);
    EXPECT_EQ(c.fontWeight, 400);
    EXPECT_EQ(c.lineHeight, 1.4);
    // The last padding value is the one that reappears as sub-margin-y.
    EXPECT_EQ(c.padding, (std::array<double, 4>{16, 0, 16, 24}));
    EXPECT_EQ(option(c, "sub-font-size"), "32");
    EXPECT_EQ(option(c, "sub-color"), "#FFFFFFFF");
    EXPECT_EQ(option(c, "sub-back-color"), "#AA000000");
    EXPECT_EQ(option(c, "sub-margin-y"), "24");
    EXPECT_EQ(option(c, "sub-visibility"), "yes");
}

TEST(SubtitleStyle, UnknownStoredNamesGiveTheDefaultsAndStayStored) {
    struct Case {
        const char* key;
        const char* stored;
    };
    // Names are matched with case, so "Medium" is as unknown as "huge".
    for (const Case& c :
         {Case{"subtitle_font_size", "huge"}, Case{"subtitle_font_size", "Medium"}, Case{"subtitle_font_size", ""},
          Case{"subtitle_color", "red"}, Case{"subtitle_background", "opaque"}}) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.stored);
        // A new store for each case keeps one bad value from affecting the next. The two keys not
        // set are absent and must give their defaults as well.
        PreferencesStore preferences;
        preferences.setString(c.key, c.stored);
        EXPECT_EQ(SubtitleStylePreference::loadFontSize(preferences), SubtitleFontSize::medium);
        EXPECT_EQ(SubtitleStylePreference::loadColor(preferences), SubtitleColor::white);
        EXPECT_EQ(SubtitleStylePreference::loadBackground(preferences), SubtitleBackground::semiTransparent);
        // Loading must not write the default back over a name it does not know.
        EXPECT_EQ(preferences.getString(c.key), QString::fromLatin1(c.stored));
    }
}

TEST(SubtitleStyle, EveryValueIsStoredByNameAndReadBack) {
    PreferencesStore preferences;
    for (auto size : kSubtitleFontSizes) {
        SubtitleStylePreference::saveFontSize(preferences, size);
        EXPECT_EQ(SubtitleStylePreference::loadFontSize(preferences), size);
    }
    for (auto color : kSubtitleColors) {
        SubtitleStylePreference::saveColor(preferences, color);
        EXPECT_EQ(SubtitleStylePreference::loadColor(preferences), color);
    }
    for (auto background : kSubtitleBackgrounds) {
        SubtitleStylePreference::saveBackground(preferences, background);
        EXPECT_EQ(SubtitleStylePreference::loadBackground(preferences), background);
    }
    // The loops leave the last element of each array in the store, so these names depend on the
    // order of the arrays: a value appended to one of them changes what is expected here.
    EXPECT_EQ(preferences.getString("subtitle_font_size"), "extraLarge");
    EXPECT_EQ(preferences.getString("subtitle_color"), "cyan");
    EXPECT_EQ(preferences.getString("subtitle_background"), "solid");
    const auto c = SubtitleStylePreference::buildConfiguration(preferences);
    EXPECT_EQ(c.fontSize, 54);
    // Cyan is full alpha, no red, full green and full blue.
    EXPECT_EQ(option(c, "sub-color"), "#FF00FFFF");
    EXPECT_EQ(option(c, "sub-back-color"), "#FF000000");
}

// libmpv draws a box only for a background with some opacity; without one the text keeps an outline.
TEST(SubtitleStyle, BackgroundsMapToBoxOrOutline) {
    struct Case {
        SubtitleBackground background;
        const char* backColor;
        const char* borderSize;
    };
    // The border size goes with the background: 6 when there is a box, 2 for the outline alone.
    // The shadow stays at 0 in all three cases, so it adds nothing to either look.
    for (const Case& c :
         {Case{SubtitleBackground::none, "#00000000", "2"}, Case{SubtitleBackground::semiTransparent, "#AA000000", "6"},
          Case{SubtitleBackground::solid, "#FF000000", "6"}}) {
        SCOPED_TRACE(nameOf(c.background));
        const auto config =
            SubtitleStylePreference::configurationFor(SubtitleFontSize::medium, SubtitleColor::white, c.background);
        EXPECT_EQ(option(config, "sub-back-color"), c.backColor);
        EXPECT_EQ(option(config, "sub-border-size"), c.borderSize);
        EXPECT_EQ(option(config, "sub-shadow-offset"), "0");
    }
}

TEST(TrackSelection, AutoAndNoEntriesComeFirstAndLabelsFallBack) {
    // Ids are unique only within a type: id 1 occurs as video, audio and subtitle. Entries must
    // therefore be sorted by type, and the video track must appear in neither list.
    const QString list = R"([
        {"id": 1, "type": "video", "lang": "eng"},
        {"id": 1, "type": "audio", "title": "<b>Director</b> & commentary"},
        {"id": 2, "type": "audio", "lang": "fra"},
        {"id": 3, "type": "audio"},
        {"id": 1, "type": "sub", "lang": "fra"},
        {"id": 2, "type": "sub"}
    ])";
    // The second and third arguments are the current audio and subtitle ids, which decide the
    // selected flags: audio 2 and subtitle 1. A track with neither title nor language is labelled
    // by its kind and id, as in "Audio 3", and markup in a title is kept as plain text.
    const TrackSelection s = TrackSelection::parse(list, "2", "1");
    const QList<TrackEntry> audio{{"auto", "Audio auto", false},
                                  {"no", "Audio no", false},
                                  {"1", "<b>Director</b> & commentary", false},
                                  {"2", "fra", true},
                                  {"3", "Audio 3", false}};
    EXPECT_EQ(s.audio, audio);
    const QList<TrackEntry> subs{
        {"auto", "Sub auto", false}, {"no", "Sub no", false}, {"1", "fra", true}, {"2", "Sub 2", false}};
    EXPECT_EQ(s.subtitles, subs);
    EXPECT_FALSE(s.subtitlesOff);
    EXPECT_TRUE(s.hasAlternativeAudio());

    // The ids "auto" and "no" select the fixed entries at index 0 and 1. Only a subtitle id of
    // "no" is shown to set subtitlesOff; the run above with "1" leaves it false.
    const TrackSelection off = TrackSelection::parse(list, "auto", "no");
    EXPECT_TRUE(off.subtitlesOff);
    EXPECT_TRUE(off.audio[0].selected);
    EXPECT_TRUE(off.subtitles[1].selected);

    // Nothing readable: the two entries of each list remain.
    const TrackSelection empty = TrackSelection::parse("not json", "", "");
    EXPECT_EQ(empty.audio.size(), 2);
    EXPECT_EQ(empty.subtitles.size(), 2);
}
