/*
 * Turns SIGTERM, SIGINT and SIGHUP into a Qt signal: the handler puts one byte into a socket pair,
 * the notifier wakes the event loop, and drain() empties the other end and emits quitRequested.
 * The pair and the previous handlers are globals because a signal handler gets no object to work
 * on. One object at a time owns them, and a non-null notifier_ marks that owner. Builds for other
 * systems watch nothing.
 */
#include "platform/quit_signals.h"

#include "platform/log.h"

#include <QSocketNotifier>

#include <iterator>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
// [0] written by the handler, [1] read by the notifier.
int g_pipe[2] = {-1, -1};
struct sigaction g_previous[std::size(kSignals)];

extern "C" void onQuitSignal(int number) {
    // Nothing but write(), which may be called from a handler; errno is the interrupted code's. A full
    // buffer only means that a quit is already on its way.
    const int savedErrno = errno;
    const char byte = char(number);
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[0], &byte, 1);
    errno = savedErrno;
}

// Non-blocking, so the handler cannot hang on a full buffer and the read loop in drain() ends once
// the socket is empty. Close-on-exec keeps the pair out of programs started by this process.
bool setFlags(int fd) {
    return ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK) == 0 &&
           ::fcntl(fd, F_SETFD, ::fcntl(fd, F_GETFD) | FD_CLOEXEC) == 0;
}

// Back to -1, the value the constructor takes as free, so a later object can watch again.
void closePipe() {
    for (int& fd : g_pipe) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
}

} // namespace

QuitSignals::QuitSignals(QObject* parent) : QObject(parent) {
    // This second object keeps a null notifier_, so its destructor leaves the first one's handlers
    // and pair alone.
    if (g_pipe[0] >= 0) {
        klog::line(QStringLiteral("[MAIN] Quit signals are already watched"));
        return;
    }
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_pipe) != 0 || !setFlags(g_pipe[0]) || !setFlags(g_pipe[1])) {
        klog::line(QStringLiteral("[MAIN] Quit signals not watched: no socket pair"));
        closePipe();
        return;
    }
    notifier_ = new QSocketNotifier(g_pipe[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &QuitSignals::drain);
    // Handlers go in last, when both ends are open, so no signal is written to descriptor -1.
    struct sigaction action {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < std::size(kSignals); ++i) ::sigaction(kSignals[i], &action, &g_previous[i]);
}

QuitSignals::~QuitSignals() {
    if (!notifier_) return;
    // Handlers are put back before the pair closes; otherwise a late signal would write to a
    // closed or reused descriptor.
    for (size_t i = 0; i < std::size(kSignals); ++i) ::sigaction(kSignals[i], &g_previous[i], nullptr);
    delete notifier_;
    notifier_ = nullptr;
    closePipe();
}

void QuitSignals::drain() {
    char bytes[16];
    ssize_t count = 0;
    int last = 0;
    while ((count = ::read(g_pipe[1], bytes, sizeof bytes)) > 0) last = bytes[count - 1];
    // Signals that arrive together give one request with the last number: bytes 2 then 15 emit 15.
    // Zero means nothing was read.
    if (last == 0) return;
    klog::line(QStringLiteral("[MAIN] Quit asked by signal ") + QString::number(last));
    Q_EMIT quitRequested(last);
}

#else

QuitSignals::QuitSignals(QObject* parent) : QObject(parent) {}
QuitSignals::~QuitSignals() = default;
void QuitSignals::drain() {}

#endif
