/*
 * Holds the counts of a running refresh and tells of new ones through changed(). Byte reports are
 * thinned out by setReceived(), while row counts written elsewhere come through storedFromWorker()
 * into setStored().
 */
#include "core/catalogue/refresh_progress.h"

#include "l10n/s.h"

#include <QLocale>

#include <algorithm>

void RefreshProgress::start() {
    value_ = {};
    toldReceived_ = 0;
    Q_EMIT changed();
}

void RefreshProgress::setReceived(qint64 received, qint64 total) {
    const bool lengthLearnt = total != value_.total;
    value_.received = received;
    value_.total = total;
    // A length of 50,000,000 gives steps of 500,000 bytes; below 100 bytes the division gives 0,
    // which is raised to 1.
    const qint64 step = total > 0 ? std::max<qint64>(total / 100, 1) : 512 * 1024;
    // A changed length and the last byte are told whatever the step; value() is already up to date
    // even when nothing is told.
    if (!lengthLearnt && received - toldReceived_ < step && received != total) return;
    toldReceived_ = received;
    Q_EMIT changed();
}

void RefreshProgress::setStored(qint64 rows) {
    if (rows == value_.stored) return;
    value_.stored = rows;
    Q_EMIT changed();
}

void RefreshProgress::storedFromWorker(const std::shared_ptr<RefreshProgress>& progress, qint64 rows) {
    if (!progress) return;
    // The copy keeps the object alive until the report is delivered.
    QMetaObject::invokeMethod(
        progress.get(), [progress, rows] { progress->setStored(rows); }, Qt::QueuedConnection);
}

QString receivedText(qint64 received, qint64 total) {
    const std::shared_ptr<const S> texts = S::of();
    const QLocale locale(texts->localeName());
    const auto megabytes = [&locale](qint64 bytes) {
        const double mb = double(bytes) / (1024 * 1024);
        // 20 KB would round to 0.0, so it is raised to 0.1; zero bytes stay 0.0.
        return locale.toString(bytes > 0 ? std::max(mb, 0.1) : 0.0, 'f', 1);
    };
    if (total > 0) return texts->loadingChannelsReceivedOf(megabytes(received), megabytes(total));
    return texts->loadingChannelsReceived(megabytes(received));
}
