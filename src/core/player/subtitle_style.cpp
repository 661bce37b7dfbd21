/*
 * Translates the subtitle choices between three forms: enum values, the names kept in the
 * preferences store, and the numbers and option texts libmpv takes. Loading goes from stored name
 * to enum value, then configurationFor turns the three values into sizes and colours, and
 * mpvOptions writes those out as name and value pairs. Saving goes through the same nameOf
 * functions that loading compares with, so both directions agree on the spelling. The lookup
 * tables are indexed by enum value and must keep the order in which the enums are declared.
 */
#include "core/player/subtitle_style.h"

#include "core/state/stored_enum.h"
#include "platform/preferences_store.h"

namespace {

// Writes alpha first and pads to eight digits, the #AARRGGBB form libmpv reads: 0x00FF0000 becomes
// "#00FF0000". Without the padding the leading zeros would be lost and the alpha with them.
QString mpvColor(quint32 argb) { return QStringLiteral("#%1").arg(argb, 8, 16, QLatin1Char('0')).toUpper(); }

template <typename E>
const char* pick(E value, std::initializer_list<const char*> names) {
    // The index is not checked, so the list needs a name for each enum value. The returned pointer
    // stays valid because it points to a string literal, not into the temporary list.
    return names.begin()[static_cast<int>(value)];
}

} // namespace

// These spellings are what the store holds; after renaming one, a choice saved under the old name
// no longer matches and loads as the default.
const char* nameOf(SubtitleFontSize value) { return pick(value, {"small", "medium", "large", "extraLarge"}); }
const char* nameOf(SubtitleColor value) { return pick(value, {"white", "yellow", "green", "cyan"}); }
const char* nameOf(SubtitleBackground value) { return pick(value, {"none", "semiTransparent", "solid"}); }

double pixelSizeOf(SubtitleFontSize value) {
    constexpr double sizes[] = {22, 32, 42, 54};
    return sizes[static_cast<int>(value)];
}

quint32 argbOf(SubtitleColor value) {
    constexpr quint32 colors[] = {0xFFFFFFFF, 0xFFFFFF00, 0xFF00FF00, 0xFF00FFFF};
    return colors[static_cast<int>(value)];
}

quint32 argbOf(SubtitleBackground value) {
    constexpr quint32 colors[] = {0x00000000, 0xAA000000, 0xFF000000};
    return colors[static_cast<int>(value)];
}

QList<QPair<QString, QString>> SubtitleConfiguration::mpvOptions() const {
    // The top byte is the opacity: 0xAA000000 >> 24 is 0xAA, so a box is drawn, while 0x00000000
    // gives 0 and the text gets its outline instead.
    const bool boxed = (backgroundColor >> 24) != 0;
    // libmpv has a single horizontal and a single vertical margin, so the left and the bottom
    // padding supply them.
    return {
        {QStringLiteral("sub-visibility"), visible ? QStringLiteral("yes") : QStringLiteral("no")},
        {QStringLiteral("sub-font-size"), QString::number(fontSize)},
        {QStringLiteral("sub-bold"), fontWeight >= 600 ? QStringLiteral("yes") : QStringLiteral("no")},
        {QStringLiteral("sub-color"), mpvColor(color)},
        {QStringLiteral("sub-back-color"), mpvColor(backgroundColor)},
        // In a box the outline would darken the glyphs' edges once more, so it is not drawn there.
        {QStringLiteral("sub-border-color"), boxed ? QStringLiteral("#00000000") : QStringLiteral("#FF000000")},
        {QStringLiteral("sub-border-size"), boxed ? QStringLiteral("6") : QStringLiteral("2")},
        {QStringLiteral("sub-shadow-offset"), QStringLiteral("0")},
        {QStringLiteral("sub-align-x"), QStringLiteral("center")},
        {QStringLiteral("sub-margin-x"), QString::number(padding[0])},
        {QStringLiteral("sub-margin-y"), QString::number(padding[3])},
    };
}

SubtitleFontSize SubtitleStylePreference::loadFontSize(const PreferencesStore& preferences) {
    return readStoredEnum(
        kSubtitleFontSizes, [](auto v) { return nameOf(v); }, preferences.getString(kFontSizeKey),
        SubtitleFontSize::medium);
}

SubtitleColor SubtitleStylePreference::loadColor(const PreferencesStore& preferences) {
    return readStoredEnum(
        kSubtitleColors, [](auto v) { return nameOf(v); }, preferences.getString(kColorKey), SubtitleColor::white);
}

SubtitleBackground SubtitleStylePreference::loadBackground(const PreferencesStore& preferences) {
    return readStoredEnum(
        kSubtitleBackgrounds, [](auto v) { return nameOf(v); }, preferences.getString(kBackgroundKey),
        SubtitleBackground::semiTransparent);
}

bool SubtitleStylePreference::saveFontSize(PreferencesStore& preferences, SubtitleFontSize value) {
    return preferences.setString(kFontSizeKey, QString::fromLatin1(nameOf(value)));
}

bool SubtitleStylePreference::saveColor(PreferencesStore& preferences, SubtitleColor value) {
    return preferences.setString(kColorKey, QString::fromLatin1(nameOf(value)));
}

bool SubtitleStylePreference::saveBackground(PreferencesStore& preferences, SubtitleBackground value) {
    return preferences.setString(kBackgroundKey, QString::fromLatin1(nameOf(value)));
}

SubtitleConfiguration SubtitleStylePreference::buildConfiguration(const PreferencesStore& preferences) {
    return configurationFor(loadFontSize(preferences), loadColor(preferences), loadBackground(preferences));
}

SubtitleConfiguration SubtitleStylePreference::configurationFor(SubtitleFontSize size, SubtitleColor color,
                                                                SubtitleBackground background) {
    // Fields not set below keep the struct's defaults, so weight 400 gives "sub-bold" no, and the
    // margins stay 16 and 24.
    SubtitleConfiguration c;
    c.fontSize = pixelSizeOf(size);
    c.color = argbOf(color);
    c.background = background;
    c.backgroundColor = argbOf(background);
    return c;
}
