#pragma once

#include "core/gamification/rpg_class_result.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// One of the leading classes' shares: its name, colour and gradient, its whole percent (1 to 100), its label
// ("Guerrier 40%") and whether it is the viewer's class.
struct RpgClassShare {
    Q_GADGET
    QML_VALUE_TYPE(rpgClassShare)
    Q_PROPERTY(QString name MEMBER name CONSTANT FINAL)
    Q_PROPERTY(QColor color MEMBER color CONSTANT FINAL)
    Q_PROPERTY(QList<QColor> gradient MEMBER gradient CONSTANT FINAL)
    Q_PROPERTY(int percent MEMBER percent CONSTANT FINAL)
    Q_PROPERTY(QString label MEMBER label CONSTANT FINAL)
    Q_PROPERTY(bool primary MEMBER primary CONSTANT FINAL)
public:
    QString name;
    QColor color;
    QList<QColor> gradient;
    int percent = 0;
    QString label;
    bool primary = false;
    bool operator==(const RpgClassShare&) const = default;
};

// What the viewer class card draws of one result, in the current language: the class's look and texts,
// the rank badge, the hybrid chip, the progress to the next rank and the leading classes' shares.
class RpgClassCardView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // An RpgClassResult; anything else shows the result of no viewing at all.
    Q_PROPERTY(QVariant result READ result WRITE setResult NOTIFY changed)
    Q_PROPERTY(QString className READ className NOTIFY changed)
    Q_PROPERTY(QString description READ description NOTIFY changed)
    Q_PROPERTY(QString classGlyph READ classGlyph NOTIFY changed)
    Q_PROPERTY(QColor classColor READ classColor NOTIFY changed)
    Q_PROPERTY(QList<QColor> gradient READ gradient NOTIFY changed FINAL)
    Q_PROPERTY(QString rankName READ rankName NOTIFY changed)
    Q_PROPERTY(QString rankGlyph READ rankGlyph NOTIFY changed)
    Q_PROPERTY(QString hoursText READ hoursText NOTIFY changed)
    Q_PROPERTY(QString watchedText READ watchedText NOTIFY changed)
    Q_PROPERTY(bool hybrid READ hybrid NOTIFY changed)
    Q_PROPERTY(QString hybridText READ hybridText NOTIFY changed)
    Q_PROPERTY(QString hybridGlyph READ hybridGlyph CONSTANT)
    Q_PROPERTY(QString secondaryName READ secondaryName NOTIFY changed)
    Q_PROPERTY(QString secondaryGlyph READ secondaryGlyph NOTIFY changed)
    Q_PROPERTY(QColor secondaryColor READ secondaryColor NOTIFY changed)
    Q_PROPERTY(QList<QColor> secondaryGradient READ secondaryGradient NOTIFY changed FINAL)
    Q_PROPERTY(bool legendary READ legendary NOTIFY changed)
    Q_PROPERTY(QString progressLabel READ progressLabel NOTIFY changed)
    Q_PROPERTY(QString hoursToNextText READ hoursToNextText NOTIFY changed)
    Q_PROPERTY(double progress READ progress NOTIFY changed)
    Q_PROPERTY(QString distributionTitle READ distributionTitle NOTIFY changed)
    // The leading classes, largest share first, at most five.
    Q_PROPERTY(QList<RpgClassShare> distribution READ distribution NOTIFY changed FINAL)
public:
    static constexpr int kMaxDistributionEntries = 5;
    static constexpr double kMinDistributionShare = 0.01;

    explicit RpgClassCardView(QObject* parent = nullptr);

    QVariant result() const { return QVariant::fromValue(result_); }
    void setResult(const QVariant& result);

    QString className() const { return className_; }
    QString description() const { return description_; }
    QString classGlyph() const { return classGlyph_; }
    QColor classColor() const { return classColor_; }
    QList<QColor> gradient() const { return gradient_; }
    QString rankName() const { return rankName_; }
    QString rankGlyph() const { return rankGlyph_; }
    QString hoursText() const { return hoursText_; }
    QString watchedText() const { return watchedText_; }
    bool hybrid() const { return result_.secondaryClass.has_value(); }
    QString hybridText() const { return hybridText_; }
    QString hybridGlyph() const;
    QString secondaryName() const { return secondaryName_; }
    QString secondaryGlyph() const { return secondaryGlyph_; }
    QColor secondaryColor() const { return secondaryColor_; }
    QList<QColor> secondaryGradient() const { return secondaryGradient_; }
    bool legendary() const { return result_.rank == RpgRank::legendary; }
    QString progressLabel() const { return progressLabel_; }
    QString hoursToNextText() const { return hoursToNextText_; }
    double progress() const { return result_.rankProgress(); }
    QString distributionTitle() const { return distributionTitle_; }
    QList<RpgClassShare> distribution() const { return distribution_; }

    // Whole hours, halves away from zero, followed by "h".
    static QString hoursLabel(double hours);

Q_SIGNALS:
    void changed();

private:
    void rebuild();

    RpgClassResult result_;
    QString className_, description_, classGlyph_, rankName_, rankGlyph_, hoursText_, watchedText_, hybridText_;
    QString secondaryName_, secondaryGlyph_, progressLabel_, hoursToNextText_, distributionTitle_;
    QColor classColor_, secondaryColor_;
    QList<QColor> gradient_, secondaryGradient_;
    QList<RpgClassShare> distribution_;
};
