/*
 * Writes each line to stderr, then passes it to the registered sinks in the order they were added.
 * One mutex guards both the sink map and the id counter.
 */
#include "platform/log.h"

#include <QMutex>

#include <cstdio>
#include <map>

namespace {
QMutex& sinkMutex() {
    static QMutex mutex;
    return mutex;
}
std::map<int, klog::Sink>& sinks() {
    static std::map<int, klog::Sink> map;
    return map;
}
int nextId = 1;
} // namespace

namespace klog {

void line(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    std::fprintf(stderr, "%s\n", utf8.constData());
    std::fflush(stderr);
    QMutexLocker lock(&sinkMutex());
    // Sinks run under the lock, which is not recursive: a sink must not log, add or remove sinks.
    // In return, no sink is still running once removeSink() has returned.
    for (const auto& [id, sink] : sinks()) sink(text);
}

int addSink(Sink sink) {
    QMutexLocker lock(&sinkMutex());
    const int id = nextId++;
    sinks()[id] = std::move(sink);
    return id;
}

void removeSink(int id) {
    QMutexLocker lock(&sinkMutex());
    sinks().erase(id);
}

} // namespace klog
