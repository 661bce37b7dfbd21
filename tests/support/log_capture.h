#pragma once

#include "platform/log.h"

#include <QStringList>

// Collects every log line written while it lives.
class LogCapture {
public:
    LogCapture() : id_(klog::addSink([this](const QString& l) { lines_ << l; })) {}
    ~LogCapture() { klog::removeSink(id_); }
    const QStringList& lines() const { return lines_; }
    int count(const QString& prefix) const {
        int n = 0;
        for (const auto& l : lines_) n += l.startsWith(prefix) ? 1 : 0;
        return n;
    }

private:
    int id_;
    QStringList lines_;
};
