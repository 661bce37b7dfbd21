/*
 * Turns a cover's address into one representative colour. A new source or the completed component
 * leads to start(), which clears the old colour and launches a coroutine; that one fetches the
 * bytes, has them decoded on a pool thread and stores the result on the palette. Several fetches
 * can be under way at once, so a generation number shared by start() and the coroutine decides
 * which answer still counts.
 */
#include "shared/widgets/poster_palette.h"

#include "core/network/cancel_token.h"
#include "core/network/http_client.h"
#include "shared/widgets/image_loading.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>

#include <array>

namespace {

// Kept out of the coroutine: GCC 12 destroys a lambda's init-captures twice when they are made inside one.
QFuture<std::optional<QColor>> decodeAway(const QByteArray& body, const std::function<void()>& onDecodeThread) {
    return QtConcurrent::run([body, onDecodeThread] {
        if (onDecodeThread) onDecodeThread();
        return PosterPalette::dominantOf(body);
    });
}

} // namespace

class PosterPaletteTasks {
public:
    // The palette may be destroyed while the fetch is suspended, so it is held by QPointer and
    // must not be touched after the wait until the null check has passed.
    static QCoro::Task<> run(QPointer<PosterPalette> palette, std::shared_ptr<HttpClient> http, QString address,
                             int generation) {
        const std::optional<QColor> colour = co_await PosterPalette::extract(std::move(http), std::move(address));
        // If the source goes from A to B during A's fetch, start() has moved the number from 1 to
        // 2 and A's answer is dropped here.
        if (!palette || generation != palette->generation_ || colour == palette->color_) co_return;
        palette->color_ = colour;
        Q_EMIT palette->colorChanged();
    }
};

PosterPalette::PosterPalette(QObject* parent) : QObject(parent) {}

void PosterPalette::setDependencies(Dependencies dependencies) {
    http_ = std::move(dependencies.http);
    complete_ = true;
    start();
}

void PosterPalette::componentComplete() {
    if (!complete_) setDependencies(wiredDependencies<PosterPalette>());
}

void PosterPalette::setSource(const QString& source) {
    if (source == source_) return;
    source_ = source;
    Q_EMIT sourceChanged();
    if (complete_) start();
}

void PosterPalette::start() {
    // Raised even when nothing is fetched below, so that a source set to an unfetchable address
    // still voids an answer on its way.
    ++generation_;
    if (color_) {
        color_.reset();
        Q_EMIT colorChanged();
    }
    if (!http_ || !ImageLoading::isFetchable(source_)) return;
    PosterPaletteTasks::run(this, http_, source_.trimmed(), generation_);
}

QCoro::Task<std::optional<QColor>> PosterPalette::extract(std::shared_ptr<HttpClient> http, QString address,
                                                          std::function<void()> onDecodeThread) {
    if (!http || !ImageLoading::isFetchable(address)) co_return std::nullopt;
    // The body is gathered piece by piece so that an endless or oversized answer stops at the cap.
    auto received = std::make_shared<QByteArray>();
    auto cancel = std::make_shared<CancelToken>();
    RequestOptions options;
    options.cancelToken = cancel;
    options.onChunk = [received, cancel](const QByteArray& piece) {
        // Checked before appending, so the buffer never grows past the cap; a body of exactly
        // kMaxBytes still passes.
        if (received->size() + piece.size() > kMaxBytes) {
            received->clear();
            cancel->cancel();
            return;
        }
        received->append(piece);
    };
    try {
        co_await http->get(QUrl(address.trimmed()), std::move(options));
    } catch (...) { co_return std::nullopt; }
    QByteArray body = std::move(*received);
    // A piece delivered after the cancel could refill the cleared buffer, so the token is asked as
    // well as the size.
    if (body.isEmpty() || cancel->isCancelled()) co_return std::nullopt;
    QFuture<std::optional<QColor>> decoded = decodeAway(body, onDecodeThread);
    co_return co_await decoded;
}

std::optional<QColor> PosterPalette::dominantOf(const QByteArray& encoded) {
    QBuffer buffer;
    buffer.setData(encoded);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty() || size.width() > kMaxSide || size.height() > kMaxSide) return std::nullopt;
    // A 2000 x 3000 cover becomes 42 x 64. A 10000 x 20 strip would round down to 64 x 0, hence
    // the minimum of one pixel a side.
    reader.setScaledSize(size.scaled(kSampleSide, kSampleSide, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    const QImage image = reader.read().convertToFormat(QImage::Format_ARGB32);
    if (image.isNull()) return std::nullopt;

    struct Bucket {
        int count = 0;
        qint64 r = 0, g = 0, b = 0;
    };
    std::array<Bucket, 4096> buckets{};
    int best = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = line[x];
            if (qAlpha(p) < 128) continue;
            // The top four bits of each channel form a 12-bit index: (200, 100, 50) gives 12, 6
            // and 3, so 12 * 256 + 6 * 16 + 3 = 3171, within the 4096 buckets.
            const int index = ((qRed(p) >> 4) << 8) | ((qGreen(p) >> 4) << 4) | (qBlue(p) >> 4);
            Bucket& bucket = buckets[index];
            ++bucket.count;
            bucket.r += qRed(p);
            bucket.g += qGreen(p);
            bucket.b += qBlue(p);
            // The leader is tracked during the single pass; on a tie, the bucket that reached the
            // count first stays.
            if (best < 0 || bucket.count > buckets[best].count) best = index;
        }
    }
    if (best < 0) return std::nullopt;
    const Bucket& b = buckets[best];
    return QColor(int(b.r / b.count), int(b.g / b.count), int(b.b / b.count));
}
