#include "core/break_normaliser.h"

#include <bit>
#include <cstring>

namespace core {
namespace {

// Sixteen bytes compared at once: the compiler gives this the processor's vector
// instructions wherever it has them.
using Bytes16 = char __attribute__((vector_size(16)));
constexpr std::size_t kBlock = sizeof(Bytes16);

// The CRs and LFs of sixteen bytes; nonzero when the block holds one.
struct BreakMask {
    std::uint64_t low, high;  // the first and the second eight bytes, 0xff per break byte
};

BreakMask BreaksIn(const char* p) {
    Bytes16 block;
    std::memcpy(&block, p, kBlock);
    const Bytes16 breaks = (block == '\r') | (block == '\n');
    BreakMask mask;
    std::memcpy(&mask, &breaks, sizeof mask);
    return mask;
}

// The place of the first break byte within eight bytes as BreaksIn gives them.
int FirstIn(std::uint64_t eight) {
    if constexpr (std::endian::native == std::endian::big) return std::countl_zero(eight) / 8;
    return std::countr_zero(eight) / 8;
}

// Copies the bytes up to the first CR or LF, sixteen at a time while sixteen are left: each
// store stays within what the rest of the chunk will write. Gives where the copy stopped.
const char* CopyToBreak(const char* p, const char* end, char*& out) {
    while (end - p >= static_cast<std::ptrdiff_t>(kBlock)) {
        const BreakMask mask = BreaksIn(p);
        std::memcpy(out, p, kBlock);
        if ((mask.low | mask.high) != 0) {
            const int before = mask.low != 0 ? FirstIn(mask.low) : 8 + FirstIn(mask.high);
            out += before;
            return p + before;
        }
        p += kBlock;
        out += kBlock;
    }
    while (p != end && *p != '\r' && *p != '\n')
        *out++ = *p++;
    return p;
}

char* WriteBreak(char* out, const char* begin, std::size_t base, std::uint32_t*& starts) {
    std::memcpy(out, "\r\n", 2);
    out += 2;
    *starts++ = static_cast<std::uint32_t>(base + static_cast<std::size_t>(out - begin));
    return out;
}

}  // namespace

char* BreakNormaliser::Feed(std::string_view bytes, char* out, std::size_t base,
                            std::uint32_t*& starts_out) {
    std::uint32_t* starts = starts_out;  // a local, that the byte stores cannot alias
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    char* const begin = out;
    if (p == end) return out;
    const auto done = [&] {
        starts_out = starts;
        return out;
    };
    if (pending_cr_) {
        pending_cr_ = false;
        if (*p == '\n') ++p;
        out = WriteBreak(out, begin, base, starts);
    }
    for (;;) {
        p = CopyToBreak(p, end, out);
        if (p == end) return done();
        if (*p == '\r') {
            if (p + 1 == end) {
                pending_cr_ = true;
                return done();
            }
            p += p[1] == '\n' ? 2 : 1;
        } else {
            ++p;
        }
        out = WriteBreak(out, begin, base, starts);
    }
}

char* BreakNormaliser::Finish(char* out, std::size_t base, std::uint32_t*& starts) {
    if (!pending_cr_) return out;
    pending_cr_ = false;
    return WriteBreak(out, out, base, starts);
}

}  // namespace core
