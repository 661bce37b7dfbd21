#pragma once

#include <cstddef>

// Memory the kernel hands over in 2 MB pages instead of 4 kB ones, where it can. A buffer of tens of
// megabytes filled once (a catalogue's answer, its decoded records) otherwise costs one page fault per
// 4 kB on first touch, and on a virtual machine a fault costs tens of microseconds: 10,000 of them for a
// 40 MB answer. Only the whole 2 MB stretches inside [data, data + bytes) are concerned; small buffers,
// systems without such pages and kernels that refuse leave everything as it was.
namespace large_pages {

void advise(const void* data, std::size_t bytes);

} // namespace large_pages
