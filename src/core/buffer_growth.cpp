/*
 * Asks the system for a buffer's writable pages one step past its used end, remembering how far it
 * got.
 */
#include "core/buffer_growth.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace core {
namespace {

constexpr std::size_t kStep = std::size_t{2} << 20;

}  // namespace

void PagesAhead::Prepare(const void* data, std::size_t capacity, std::size_t used) {
    if (data != data_) {
        data_ = data;
        ready_ = 0;
    }
    // With 10 MiB of capacity, a call for 1 MiB prepares up to 3 MiB, and later calls return here
    // until used passes that.
    if (used <= ready_) return;
    const std::size_t ready = std::min(capacity, used + kStep);
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    // Whole pages only, and none past the buffer's end.
    const std::uintptr_t first = (start + ready_) & ~(page - 1);
    const std::uintptr_t end = (start + ready) & ~(page - 1);
    if (end > first) {
        (void)::madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
    }
    ready_ = ready;
}

}  // namespace core
