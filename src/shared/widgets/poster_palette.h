#pragma once

#include "shared/wiring.h"

#include <QByteArray>
#include <QColor>
#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class HttpClient;

// The dominant colour of a cover picture, for the movie page's header and play button. Only http and
// https covers are fetched (the rule of ImageLoading); the picture is decoded away from the UI thread,
// shrunk first, and one larger than kMaxSide on a side, or not a picture at all, gives no colour.
class PosterPalette : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString source READ source WRITE setSource NOTIFY sourceChanged FINAL)
    Q_PROPERTY(bool hasColor READ hasColor NOTIFY colorChanged FINAL)
    Q_PROPERTY(QColor color READ color NOTIFY colorChanged FINAL)
public:
    static constexpr int kMaxSide = 10000;
    static constexpr qint64 kMaxBytes = 20 * 1024 * 1024;
    static constexpr int kSampleSide = 64;

    struct Dependencies {
        std::shared_ptr<HttpClient> http; // none: no colour
    };

    explicit PosterPalette(QObject* parent = nullptr);

    // Tests hand in their own client; one made by QML asks for it when complete.
    void setDependencies(Dependencies dependencies);

    QString source() const { return source_; }
    void setSource(const QString& source);
    bool hasColor() const { return color_.has_value(); }
    QColor color() const { return color_.value_or(QColor()); }

    // Fetches the cover and finds its dominant colour; none for an address that is not fetched, a failed
    // fetch or a picture that cannot be used. `onDecodeThread` (may be empty) runs where the decoding runs.
    static QCoro::Task<std::optional<QColor>> extract(std::shared_ptr<HttpClient> http, QString address,
                                                      std::function<void()> onDecodeThread = {});
    // The most common colour of the encoded picture (shrunk, 4 bits per channel, transparent pixels
    // ignored), as the mean of the pixels of that bucket.
    static std::optional<QColor> dominantOf(const QByteArray& encoded);

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void sourceChanged();
    void colorChanged();

private:
    friend class PosterPaletteTasks;
    void start();

    std::shared_ptr<HttpClient> http_;
    QString source_;
    std::optional<QColor> color_;
    bool complete_ = false;
    int generation_ = 0;
};

template <>
PosterPalette::Dependencies wiredDependencies<PosterPalette>();
