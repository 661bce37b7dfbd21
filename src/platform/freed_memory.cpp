#include "platform/freed_memory.h"

#include <QThreadPool>

#include <atomic>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace freed_memory {

namespace {

// Measured with the zapping and catalogue benches: with two heaps the application stayed flat over 200 zaps,
// no zap or refresh was slower, and the playlist's parallel parse took about a tenth longer (some 10 ms for
// 50 MB). A fixed threshold for mapping large blocks on their own kept it flat too, but made that parse
// twice as slow.
constexpr int kHeaps = 2;

} // namespace

void release() {
#if defined(__GLIBC__)
    // One trim at a time, on one pool thread. Two at once gain nothing, and in a process whose allocations go
    // elsewhere (the sanitizer's) the first trim is what sets the C library's heap up: it marks the heap ready
    // before its bins are, and a second trim started meanwhile walked the empty bins and crashed. Asks that
    // come while a trim runs are served by one more pass of the same task, not by tasks of their own waiting
    // their turn: each zap asks, and a waiting task holds a pool thread the list reading and the playlist
    // parse need.
    static std::atomic<int> asked{0};
    if (asked.fetch_add(1) > 0) return;
    QThreadPool::globalInstance()->start([] {
        int served = asked.load();
        do { malloc_trim(0); } while (!asked.compare_exchange_strong(served, 0));
    });
#endif
}

void limitHeaps() {
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, kHeaps);
#endif
}

} // namespace freed_memory
