#include "core/catalogue/refresh_progress.h"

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
    const qint64 step = total > 0 ? std::max<qint64>(total / 100, 1) : 512 * 1024;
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
    QMetaObject::invokeMethod(progress.get(), [progress, rows] { progress->setStored(rows); }, Qt::QueuedConnection);
}
