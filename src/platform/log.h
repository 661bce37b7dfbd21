#pragma once

#include <QString>

#include <functional>

// Console log with the bracketed tags of each area ("[MAIN] ...", "[DB] ...").
// Never pass a password, token or full request address here.
namespace klog {

void line(const QString& text);

// Extra receivers of every line (tests capture lines with LogCapture in tests/support).
using Sink = std::function<void(const QString&)>;
int addSink(Sink sink);
void removeSink(int id);

} // namespace klog
