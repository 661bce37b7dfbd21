/*
 * Backs the player and subtitle settings with values copied from the preferences store into
 * members, which the getters hand to QML. The three pickers share one set of static tables found
 * by name, so choices, labels, titles and storage keys come from a single place. Picker choices
 * and autoplay are stored before the member changes, while the subtitle setters change the member
 * and signal first, then write. One changed() signal covers all the properties.
 */
#include "features/settings/presentation/player_settings.h"

#include "core/player/subtitle_style.h"
#include "platform/preferences_store.h"

#include <QColor>

namespace {

struct Choice {
    const char* value;
    const char* label;
    const char* description;
};

// fallback is a position in choices, not a value: buffer uses 1, so an unknown stored text is
// labelled "32 MB", while decoder and format use 0 and show "Auto".
struct Picker {
    const char* key;
    const char* title;
    std::array<Choice, 3> choices;
    // The choice shown for a value outside the set.
    int fallback;
};

// The tables are function-local statics, built on the first call and kept until exit, so the
// returned pointer stays valid. An unknown name gives null, which callers have to check.
const Picker* pickerOf(const QString& name) {
    static const Picker decoder{PlayerSettings::kDecoderKey,
                                "Décodeur vidéo",
                                {{{"auto", "Auto", "Choix automatique (recommandé)"},
                                  {"hw", "Hardware", "Décodage matériel (GPU)"},
                                  {"sw", "Software", "Décodage logiciel (CPU)"}}},
                                0};
    static const Picker format{PlayerSettings::kFormatKey,
                               "Format de stream",
                               {{{"auto", "Auto", "Choix automatique (recommandé)"},
                                 {"m3u8", "HLS (.m3u8)", "HTTP Live Streaming"},
                                 {"ts", "MPEGTS (.ts)", "Transport Stream"}}},
                               0};
    static const Picker buffer{PlayerSettings::kBufferKey,
                               "Taille du buffer",
                               {{{"small", "8 MB", "Faible consommation mémoire"},
                                 {"medium", "32 MB", "Équilibré (recommandé)"},
                                 {"large", "64 MB", "Connexion instable"}}},
                               1};
    if (name == QLatin1String("decoder")) return &decoder;
    if (name == QLatin1String("format")) return &format;
    if (name == QLatin1String("buffer")) return &buffer;
    return nullptr;
}

} // namespace

PlayerSettings::PlayerSettings(QObject* parent) : QObject(parent) {}

PlayerSettings::PlayerSettings(std::shared_ptr<PreferencesStore> preferences, QObject* parent) : QObject(parent) {
    setDependencies({std::move(preferences)});
}

void PlayerSettings::componentComplete() {
    // A store already given through the constructor stays in place; only an object created without
    // one takes the application's wiring.
    if (!preferences_) setDependencies(wiredDependencies<PlayerSettings>());
}

void PlayerSettings::setDependencies(Dependencies dependencies) {
    preferences_ = std::move(dependencies.preferences);
    const auto& p = *preferences_;
    // A missing key leaves the member as it was, which on the first read is its initial value:
    // "auto" for decoder and format, "medium" for buffer. Autoplay falls back to true instead.
    decoder_ = p.getString(QString::fromLatin1(kDecoderKey)).value_or(decoder_);
    format_ = p.getString(QString::fromLatin1(kFormatKey)).value_or(format_);
    buffer_ = p.getString(QString::fromLatin1(kBufferKey)).value_or(buffer_);
    autoplay_ = p.getBool(QString::fromLatin1(kAutoplayKey)).value_or(true);
    // The loaded values are kept as plain ints and the setters put array positions in the same
    // members, so both numberings have to agree.
    fontSize_ = int(SubtitleStylePreference::loadFontSize(p));
    color_ = int(SubtitleStylePreference::loadColor(p));
    background_ = int(SubtitleStylePreference::loadBackground(p));
    emit changed();
}

void PlayerSettings::setAutoplay(bool on) {
    // Without a store, or when the write is refused, autoplay_ keeps its value and no signal is
    // sent.
    if (!preferences_ || !preferences_->setBool(QString::fromLatin1(kAutoplayKey), on)) return;
    autoplay_ = on;
    emit changed();
}

void PlayerSettings::setSubtitleFontSize(int index) {
    // The position is checked before it indexes the array below; one outside the range is dropped
    // without a signal or a write.
    if (index < 0 || index >= int(kSubtitleFontSizes.size())) return;
    fontSize_ = index;
    emit changed();
    if (preferences_) SubtitleStylePreference::saveFontSize(*preferences_, kSubtitleFontSizes[index]);
}

void PlayerSettings::setSubtitleColor(int index) {
    if (index < 0 || index >= int(kSubtitleColors.size())) return;
    color_ = index;
    emit changed();
    if (preferences_) SubtitleStylePreference::saveColor(*preferences_, kSubtitleColors[index]);
}

void PlayerSettings::setSubtitleBackground(int index) {
    if (index < 0 || index >= int(kSubtitleBackgrounds.size())) return;
    background_ = index;
    emit changed();
    if (preferences_) SubtitleStylePreference::saveBackground(*preferences_, kSubtitleBackgrounds[index]);
}

QVariantList PlayerSettings::choices(const QString& picker) {
    QVariantList list;
    if (const Picker* p = pickerOf(picker)) {
        for (const Choice& c : p->choices)
            list.append(QVariantMap{{QStringLiteral("value"), QString::fromUtf8(c.value)},
                                    {QStringLiteral("label"), QString::fromUtf8(c.label)},
                                    {QStringLiteral("description"), QString::fromUtf8(c.description)}});
    }
    return list;
}

QString PlayerSettings::labelOf(const QString& picker, const QString& value) {
    const Picker* p = pickerOf(picker);
    if (!p) return {};
    // For "buffer", the value "large" matches and gives "64 MB"; "huge" matches nothing and falls
    // through to choices[1], "32 MB".
    for (const Choice& c : p->choices)
        if (value == QLatin1String(c.value)) return QString::fromUtf8(c.label);
    return QString::fromUtf8(p->choices[p->fallback].label);
}

QString PlayerSettings::titleOf(const QString& picker) {
    const Picker* p = pickerOf(picker);
    return p ? QString::fromUtf8(p->title) : QString();
}

QString PlayerSettings::valueOf(const QString& picker) const {
    if (picker == QLatin1String("decoder")) return decoder_;
    if (picker == QLatin1String("format")) return format_;
    if (picker == QLatin1String("buffer")) return buffer_;
    return {};
}

bool PlayerSettings::choose(const QString& picker, const QString& value) {
    const Picker* p = pickerOf(picker);
    if (!p || value.isEmpty()) return false;
    if (!preferences_ || !preferences_->setString(QString::fromLatin1(p->key), value)) return false;
    // The last branch can only mean "buffer", since pickerOf() has already turned away names
    // outside the three.
    if (picker == QLatin1String("decoder")) decoder_ = value;
    else if (picker == QLatin1String("format")) format_ = value;
    else buffer_ = value;
    emit changed();
    return true;
}

QVariantList PlayerSettings::subtitleSwatches() {
    QVariantList list;
    // fromRgba() keeps the alpha byte, whereas constructing a QColor from the bare number would
    // make it opaque.
    for (SubtitleColor c : kSubtitleColors) list.append(QColor::fromRgba(argbOf(c)));
    return list;
}
