#include "core/break_normaliser.h"

#include <bit>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace core {
namespace {

// The bytes are taken 64 at a time, the place of every CR and LF among them as a bit.
constexpr std::size_t kBlock = 64;
// Copies read and write 16 bytes at a time, up to 15 past a segment's end: a block is taken
// only while that many more bytes follow it.
constexpr std::size_t kCopy = 16;

struct BlockBreaks {
    std::uint64_t cr = 0;
    std::uint64_t lf = 0;
};

BlockBreaks BreaksIn(const char* p) {
    BlockBreaks breaks;
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    for (unsigned i = 0; i < kBlock / 16; ++i) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
        const auto bits = [&](__m128i c) {
            return std::uint64_t{
                       static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, c)))}
                   << (16 * i);
        };
        breaks.cr |= bits(cr);
        breaks.lf |= bits(lf);
    }
#else
    for (unsigned i = 0; i < kBlock; ++i) {
        breaks.cr |= std::uint64_t{p[i] == '\r'} << i;
        breaks.lf |= std::uint64_t{p[i] == '\n'} << i;
    }
#endif
    return breaks;
}

// Copies the bytes from from to to, 16 at a time.
void CopySegment(const char* from, const char* to, char*& out) {
    const auto size = static_cast<std::size_t>(to - from);
    for (std::size_t n = 0; n < size; n += kCopy)
        std::memcpy(out + n, from + n, kCopy);
    out += size;
}

char* WriteBreak(char* out, const char* begin, std::size_t base, std::uint32_t*& starts) {
    std::memcpy(out, "\r\n", 2);
    out += 2;
    *starts++ = static_cast<std::uint32_t>(base + static_cast<std::size_t>(out - begin));
    return out;
}

}  // namespace

// Each block's breaks are a CR LF pair (a CR whose next bit is an LF), a lone CR or a lone LF;
// every one is written as CR LF. A CR in a block's last byte waits for the next block, which
// then starts with it.
char* BreakNormaliser::Feed(std::string_view bytes, char* out, std::size_t base,
                            std::uint32_t*& starts_out) {
    std::uint32_t* starts = starts_out;  // a local, that the byte stores cannot alias
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    char* const begin = out;
    if (p == end) return out;
    if (pendingCr_) {
        pendingCr_ = false;
        if (*p == '\n') ++p;
        out = WriteBreak(out, begin, base, starts);
    }
    while (static_cast<std::size_t>(end - p) >= kBlock + kCopy) {
        BlockBreaks found = BreaksIn(p);
        std::size_t size = kBlock;
        if (found.cr >> (kBlock - 1)) {
            found.cr &= ~(std::uint64_t{1} << (kBlock - 1));
            size = kBlock - 1;
        }
        const std::uint64_t pairs = found.cr & (found.lf >> 1);
        std::uint64_t breaks = (found.cr | found.lf) & ~(pairs << 1);
        const char* segment = p;
        for (; breaks != 0; breaks &= breaks - 1) {
            const int at = std::countr_zero(breaks);
            CopySegment(segment, p + at, out);
            out = WriteBreak(out, begin, base, starts);
            segment = p + at + 1 + ((pairs >> at) & 1);
        }
        CopySegment(segment, p + size, out);
        p += size;
    }
    for (; p != end; ++p) {
        if (*p == '\n') {
            out = WriteBreak(out, begin, base, starts);
        } else if (*p == '\r') {
            if (p + 1 == end) {
                pendingCr_ = true;
                break;
            }
            if (p[1] == '\n') ++p;
            out = WriteBreak(out, begin, base, starts);
        } else {
            *out++ = *p;
        }
    }
    starts_out = starts;
    return out;
}

char* BreakNormaliser::Finish(char* out, std::size_t base, std::uint32_t*& starts) {
    if (!pendingCr_) return out;
    pendingCr_ = false;
    return WriteBreak(out, out, base, starts);
}

bool NormaliseBreaks(std::string_view text,
                     const std::function<bool(std::string_view piece)>& consume) {
    constexpr std::size_t kPiece = 1 << 16;
    std::vector<char> out(2 * kPiece + 2);
    std::vector<std::uint32_t> starts(kPiece + 1);
    BreakNormaliser normaliser;
    const auto give = [&](const char* end) {
        return consume(std::string_view(out.data(), static_cast<std::size_t>(end - out.data())));
    };
    for (std::size_t from = 0; from < text.size(); from += kPiece) {
        std::uint32_t* starts_end = starts.data();
        if (!give(normaliser.Feed(text.substr(from, kPiece), out.data(), 0, starts_end)))
            return false;
    }
    std::uint32_t* starts_end = starts.data();
    return give(normaliser.Finish(out.data(), 0, starts_end));
}

bool NormalisesTo(std::string_view text, std::string_view normalised) {
    std::size_t at = 0;
    const bool same = NormaliseBreaks(text, [&](std::string_view piece) {
        if (normalised.substr(at, piece.size()) != piece) return false;
        at += piece.size();
        return true;
    });
    return same && at == normalised.size();
}

}  // namespace core
