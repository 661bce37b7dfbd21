#pragma once

// Hands memory freed by a large catalogue back to the system. The C library keeps what a thread frees for
// that thread's next allocations and gives back only the top of each heap: the hundreds of thousands of
// records of a refresh, decoded on one thread and freed on another, would otherwise stay counted in the
// process's size (over 100 MB for 200,000 channels) long after they are gone. Runs on a pool thread, as it
// walks every heap; does nothing where the C library has no such call.
namespace freed_memory {

void release();

// Bounds how many heaps the C library keeps for threads. By default a thread that finds the heaps busy gets
// one of its own, up to eight per core, and each keeps the holes left by what was freed in it. The player
// starts a dozen threads for every file opened; their frames and buffers, freed, left holes in ever more
// heaps, and the process grew by tens of MB over a few hundred channels while what it held in use stayed
// flat. Called first thing in `main`, before any thread starts.
void limitHeaps();

} // namespace freed_memory
