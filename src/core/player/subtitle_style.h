#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QtGlobal>

#include <array>

class PreferencesStore;

// The subtitle look chosen once for the whole app, stored by value name.
enum class SubtitleFontSize { small, medium, large, extraLarge };
enum class SubtitleColor { white, yellow, green, cyan };
enum class SubtitleBackground { none, semiTransparent, solid };

inline constexpr std::array kSubtitleFontSizes{SubtitleFontSize::small, SubtitleFontSize::medium,
                                               SubtitleFontSize::large, SubtitleFontSize::extraLarge};
inline constexpr std::array kSubtitleColors{SubtitleColor::white, SubtitleColor::yellow, SubtitleColor::green,
                                            SubtitleColor::cyan};
inline constexpr std::array kSubtitleBackgrounds{SubtitleBackground::none, SubtitleBackground::semiTransparent,
                                                 SubtitleBackground::solid};

const char* nameOf(SubtitleFontSize value);
const char* nameOf(SubtitleColor value);
const char* nameOf(SubtitleBackground value);
// Text height in pixels of a 720-px-high video view.
double pixelSizeOf(SubtitleFontSize value);
quint32 argbOf(SubtitleColor value);
quint32 argbOf(SubtitleBackground value);

// What the video view draws subtitles with.
struct SubtitleConfiguration {
    bool visible = true;
    quint32 color = 0xFFFFFFFF;
    quint32 backgroundColor = 0xAA000000;
    SubtitleBackground background = SubtitleBackground::semiTransparent;
    double fontSize = 32;
    int fontWeight = 400;
    double letterSpacing = 0;
    double wordSpacing = 0;
    double lineHeight = 1.4;
    // left, top, right, bottom
    std::array<double, 4> padding{16, 0, 16, 24};

    bool operator==(const SubtitleConfiguration&) const = default;

    // The libmpv options that give this look to text subtitles (image subtitles keep their own).
    // libmpv scales "sub-font-size" and "sub-margin-y" to a 720-px-high window, the height the sizes
    // above are given for, so they pass unchanged. A background colour with any opacity makes libmpv
    // draw a box of that colour behind the text, its padding being the border size (the outline itself
    // is then left transparent); without one, the text gets a thin black outline so it stays readable on
    // bright pictures.
    QList<QPair<QString, QString>> mpvOptions() const;
};

// Loads and saves the three stored values; a stored name that matches no value gives the default and is
// left as it is until the user chooses again.
class SubtitleStylePreference {
public:
    static constexpr auto kFontSizeKey = "subtitle_font_size";
    static constexpr auto kColorKey = "subtitle_color";
    static constexpr auto kBackgroundKey = "subtitle_background";

    static SubtitleFontSize loadFontSize(const PreferencesStore& preferences);
    static SubtitleColor loadColor(const PreferencesStore& preferences);
    static SubtitleBackground loadBackground(const PreferencesStore& preferences);
    static bool saveFontSize(PreferencesStore& preferences, SubtitleFontSize value);
    static bool saveColor(PreferencesStore& preferences, SubtitleColor value);
    static bool saveBackground(PreferencesStore& preferences, SubtitleBackground value);

    // Reads the store again at each call, so a saved change shows at the next build.
    static SubtitleConfiguration buildConfiguration(const PreferencesStore& preferences);
    static SubtitleConfiguration configurationFor(SubtitleFontSize size, SubtitleColor color,
                                                  SubtitleBackground background);
};
