#pragma once

// Hands memory freed by a large catalogue back to the system. The C library keeps what a thread frees for
// that thread's next allocations and gives back only the top of each heap: the hundreds of thousands of
// records of a refresh, decoded on one thread and freed on another, would otherwise stay counted in the
// process's size (over 100 MB for 200,000 channels) long after they are gone. Runs on a pool thread, as it
// walks every heap; does nothing where the C library has no such call.
namespace freed_memory {

void release();

} // namespace freed_memory
