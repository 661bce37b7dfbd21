#pragma once

#include "shared/wiring.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>

class PreferencesStore;
class VisualFilterService;

// The display section's own values: grid size, channel flags, anti-spoiler, night vision and the
// colour-vision mode. Each is read once when the section appears; a change shows at once and is then
// handed to its owner. The customization pickers read the theme manager directly; this also gives
// them the twelve languages.
class DisplaySettings : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(int gridSize READ gridSize WRITE setGridSize NOTIFY changed)
    Q_PROPERTY(bool flagsEnabled READ flagsEnabled WRITE setFlagsEnabled NOTIFY changed)
    Q_PROPERTY(bool antiSpoiler READ antiSpoiler WRITE setAntiSpoiler NOTIFY changed)
    Q_PROPERTY(bool nightVision READ nightVision WRITE setNightVision NOTIFY changed)
    Q_PROPERTY(int daltonianMode READ daltonianMode WRITE setDaltonianMode NOTIFY changed)
    Q_PROPERTY(QVariantList languages READ languages CONSTANT)
public:
    struct Dependencies {
        std::shared_ptr<PreferencesStore> preferences;
        // None: night vision and colour vision show off and a change stays on this section.
        std::shared_ptr<VisualFilterService> visualFilters = nullptr;
    };

    explicit DisplaySettings(QObject* parent = nullptr);
    explicit DisplaySettings(Dependencies dependencies, QObject* parent = nullptr);

    // Reads the section's values.
    void setDependencies(Dependencies dependencies);

    int gridSize() const { return gridSize_; }
    bool flagsEnabled() const { return flags_; }
    bool antiSpoiler() const { return antiSpoiler_; }
    bool nightVision() const { return nightVision_; }
    int daltonianMode() const { return daltonian_; }
    void setGridSize(int index);
    void setFlagsEnabled(bool on);
    void setAntiSpoiler(bool on);
    void setNightVision(bool on);
    // An index outside the four modes is ignored.
    void setDaltonianMode(int index);

    // The twelve interface languages, each with "code", "flag" and "name" (in its own language).
    static QVariantList languages();
    // Whether `code` is the language of `locale`, deprecated codes counting as their current form.
    Q_INVOKABLE static bool isLanguageOf(const QString& code, const QString& locale);

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void changed();

private:
    std::shared_ptr<PreferencesStore> preferences_;
    std::shared_ptr<VisualFilterService> visualFilters_;
    int gridSize_ = 2;
    bool flags_ = true;
    bool antiSpoiler_ = false;
    bool nightVision_ = false;
    int daltonian_ = 0;
};

template <>
DisplaySettings::Dependencies wiredDependencies<DisplaySettings>();
