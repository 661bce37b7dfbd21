#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// The half-circle speed gauge: a track, the value arc in a sweep gradient with a dot at its end, and
// eleven ticks. It draws again only when what it shows changes (value, scale, phase or a theme colour).
class SpeedGauge : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double value READ value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(double fullScale READ fullScale WRITE setFullScale NOTIFY fullScaleChanged)
    Q_PROPERTY(int phase READ phase WRITE setPhase NOTIFY phaseChanged)
    Q_PROPERTY(QColor primaryColor MEMBER primary_ WRITE setPrimaryColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor trackColor MEMBER track_ WRITE setTrackColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor tickColor MEMBER tick_ WRITE setTickColor NOTIFY colorsChanged)
    Q_PROPERTY(int paintCount READ paintCount NOTIFY painted)
public:
    explicit SpeedGauge(QQuickItem* parent = nullptr);

    double value() const { return value_; }
    double fullScale() const { return fullScale_; }
    int phase() const { return phase_; }
    int paintCount() const { return paintCount_; }
    void setValue(double value);
    void setFullScale(double scale);
    void setPhase(int phase);
    void setPrimaryColor(const QColor& color);
    void setTrackColor(const QColor& color);
    void setTickColor(const QColor& color);

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void valueChanged();
    void fullScaleChanged();
    void phaseChanged();
    void colorsChanged();
    void painted();

private:
    void setColor(QColor& field, const QColor& color);

    double value_ = 0.0;
    double fullScale_ = 10.0;
    int phase_ = 0;
    QColor primary_{0x4A, 0x9E, 0xFF};
    QColor track_{Qt::darkGray};
    QColor tick_{Qt::gray};
    int paintCount_ = 0;
};
