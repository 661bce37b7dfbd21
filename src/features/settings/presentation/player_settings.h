#pragma once

#include "shared/wiring.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>

class PreferencesStore;

// The player section's three pickers and autoplay switch, and the subtitle section's three chip rows.
// Each value is read once when the section appears; playback reads the stored values when it needs them.
// A player picker keeps the raw stored text (a value outside its set shows the fallback label and
// selects no choice).
class PlayerSettings : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString decoder READ decoder NOTIFY changed)
    Q_PROPERTY(QString streamFormat READ streamFormat NOTIFY changed)
    Q_PROPERTY(QString bufferSize READ bufferSize NOTIFY changed)
    Q_PROPERTY(bool autoplay READ autoplay WRITE setAutoplay NOTIFY changed)
    Q_PROPERTY(int subtitleFontSize READ subtitleFontSize WRITE setSubtitleFontSize NOTIFY changed)
    Q_PROPERTY(int subtitleColor READ subtitleColor WRITE setSubtitleColor NOTIFY changed)
    Q_PROPERTY(int subtitleBackground READ subtitleBackground WRITE setSubtitleBackground NOTIFY changed)
public:
    static constexpr auto kDecoderKey = "player_decoder";
    static constexpr auto kFormatKey = "preferred_stream_format";
    static constexpr auto kBufferKey = "player_buffer_size";
    static constexpr auto kAutoplayKey = "autoplay_episode";

    struct Dependencies {
        std::shared_ptr<PreferencesStore> preferences;
    };

    explicit PlayerSettings(QObject* parent = nullptr);
    PlayerSettings(std::shared_ptr<PreferencesStore> preferences, QObject* parent = nullptr);

    // Reads the stored values.
    void setDependencies(Dependencies dependencies);

    QString decoder() const { return decoder_; }
    QString streamFormat() const { return format_; }
    QString bufferSize() const { return buffer_; }
    bool autoplay() const { return autoplay_; }
    int subtitleFontSize() const { return fontSize_; }
    int subtitleColor() const { return color_; }
    int subtitleBackground() const { return background_; }
    void setAutoplay(bool on);
    void setSubtitleFontSize(int index);
    void setSubtitleColor(int index);
    void setSubtitleBackground(int index);

    // The choices of a picker ("decoder", "format" or "buffer"): "value", "label", "description".
    Q_INVOKABLE static QVariantList choices(const QString& picker);
    // The label a picker's row shows for a stored value (its fallback for a value outside the set).
    Q_INVOKABLE static QString labelOf(const QString& picker, const QString& value);
    // The picker's fixed title.
    Q_INVOKABLE static QString titleOf(const QString& picker);
    Q_INVOKABLE QString valueOf(const QString& picker) const;
    // Stores the chosen value; false when it could not be stored (the row keeps its value).
    Q_INVOKABLE bool choose(const QString& picker, const QString& value);
    // The subtitle swatch colours, in the order of the colour chips.
    Q_INVOKABLE static QVariantList subtitleSwatches();

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void changed();

private:
    std::shared_ptr<PreferencesStore> preferences_;
    QString decoder_ = QStringLiteral("auto");
    QString format_ = QStringLiteral("auto");
    QString buffer_ = QStringLiteral("medium");
    bool autoplay_ = true;
    int fontSize_ = 1;
    int color_ = 0;
    int background_ = 1;
};

template <>
PlayerSettings::Dependencies wiredDependencies<PlayerSettings>();
