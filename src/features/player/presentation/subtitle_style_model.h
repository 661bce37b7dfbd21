#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

class PreferencesStore;

// The subtitle style sheet's state: the three stored choices, loaded when it is made, each saved at once.
class SubtitleStyleModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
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

    explicit SubtitleStyleModel(QObject* parent = nullptr);
    SubtitleStyleModel(std::shared_ptr<PreferencesStore> preferences, QObject* parent = nullptr);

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

Q_SIGNALS:
    void changed();
    void saved();

private:
    template <typename Values, typename Save>
    void choose(int index, int& field, const Values& values, Save save);

    std::shared_ptr<PreferencesStore> preferences_;
    int fontSize_ = 1;
    int color_ = 0;
    int background_ = 1;
};
