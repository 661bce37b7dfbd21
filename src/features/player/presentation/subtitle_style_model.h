#pragma once

#include "shared/wiring.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

class PlayerManager;
class PreferencesStore;

// The subtitle style sheet's state: the three stored choices, loaded when it is made, each saved at once.
class SubtitleStyleModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(int fontSizeIndex READ fontSizeIndex NOTIFY changed FINAL)
    Q_PROPERTY(int colorIndex READ colorIndex NOTIFY changed FINAL)
    Q_PROPERTY(int backgroundIndex READ backgroundIndex NOTIFY changed FINAL)
    Q_PROPERTY(double previewSize READ previewSize NOTIFY changed FINAL)
    Q_PROPERTY(QColor previewColor READ previewColor NOTIFY changed FINAL)
    Q_PROPERTY(QColor previewBackground READ previewBackground NOTIFY changed FINAL)
    Q_PROPERTY(QList<QColor> colorSwatches READ colorSwatches CONSTANT FINAL)
public:
    // The preview text is drawn at this share of the chosen size.
    static constexpr double kPreviewScale = 0.6;

    struct Dependencies {
        std::shared_ptr<PreferencesStore> preferences;
        // The shared player when it exists, read at each use; null without one.
        std::function<PlayerManager*()> sharedPlayer;
    };

    explicit SubtitleStyleModel(QObject* parent = nullptr);

    // Loads the stored choices. Tests hand in their own; one made by QML asks for them when complete.
    void setDependencies(Dependencies dependencies);

    int fontSizeIndex() const { return fontSize_; }
    int colorIndex() const { return color_; }
    int backgroundIndex() const { return background_; }
    double previewSize() const;
    QColor previewColor() const;
    QColor previewBackground() const;
    QList<QColor> colorSwatches() const;

    // Each updates the sheet at once, then stores the choice and says so with `saved`.
    Q_INVOKABLE void chooseFontSize(int index);
    Q_INVOKABLE void chooseColor(int index);
    Q_INVOKABLE void chooseBackground(int index);
    // Gives the shared player the stored look (when it exists).
    Q_INVOKABLE void applyToPlayer();

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void changed();
    void saved();

private:
    template <typename Values, typename Save>
    void choose(int index, int& field, const Values& values, Save save);

    std::shared_ptr<PreferencesStore> preferences_;
    std::function<PlayerManager*()> sharedPlayer_;
    int fontSize_ = 1;
    int color_ = 0;
    int background_ = 1;
};

template <>
SubtitleStyleModel::Dependencies wiredDependencies<SubtitleStyleModel>();
