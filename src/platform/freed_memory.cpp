#include "platform/freed_memory.h"

#include <QThreadPool>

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
    QThreadPool::globalInstance()->start([] { malloc_trim(0); });
#endif
}

void limitHeaps() {
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, kHeaps);
#endif
}

} // namespace freed_memory
