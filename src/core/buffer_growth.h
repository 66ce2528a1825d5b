#pragma once
// How the record log's text and index grow.

#include <algorithm>
#include <cstddef>

namespace core {

// Makes room for needed elements, growing by half at least, or to wanted when that is more:
// appends stay amortised O(1) while the spare room stays under half the contents. The room is
// reserved in a fresh buffer because reserving in a used string may double its capacity.
template <class Buffer>
void GrowToHold(Buffer& buffer, std::size_t needed, std::size_t wanted = 0) {
    if (needed <= buffer.capacity()) return;
    Buffer grown;
    grown.reserve(std::max({needed, wanted, buffer.size() + buffer.size() / 2}));
    grown.assign(buffer.begin(), buffer.end());
    buffer.swap(grown);
}

// Takes the memory of a buffer that is filled from start to end from the system a few
// megabytes ahead of its end, in one call for each step, rather than by a page fault at the
// first write of every 4 KiB page. Where the system cannot, the pages fault in as usual.
class PagesAhead {
public:
    // Before the buffer's elements up to used are written.
    template <class Buffer>
    void Prepare(const Buffer& buffer, std::size_t used) {
        Prepare(buffer.data(), buffer.capacity() * sizeof(*buffer.data()),
                used * sizeof(*buffer.data()));
    }

private:
    void Prepare(const void* data, std::size_t capacity, std::size_t used);

    const void* data_ = nullptr;
    std::size_t ready_ = 0;  // bytes from data_ on that have their memory
};

}  // namespace core
