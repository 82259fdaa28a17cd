#pragma once
// Large buffers about to be filled (a file read whole, a result text): backed
// by huge pages where the kernel gives them on request (transparent huge pages
// in "madvise" mode), so that filling 100 MB takes some fifty page faults
// instead of 25,000. Only how the memory is backed changes, never its bytes.

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace velmora {

// Asks for huge pages in the part of [data, data + size) that whole huge pages
// cover; a buffer under 4 MB is left as it is.
inline void preferHugePages(void* data, std::size_t size) {
#ifdef MADV_HUGEPAGE
    constexpr std::uintptr_t kHuge = std::uintptr_t(2) << 20;
    if (size < 2 * kHuge) return;
    const auto from = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t begin = (from + kHuge - 1) & ~(kHuge - 1), end = (from + size) & ~(kHuge - 1);
    if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)data;
    (void)size;
#endif
}

// Room for `size` bytes in a string that is about to be filled.
inline void reserveLarge(std::string& s, std::size_t size) {
    s.reserve(size);
    preferHugePages(s.data(), s.capacity());
}

}  // namespace velmora
