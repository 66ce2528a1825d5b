#pragma once
// Turns every lone CR and every lone LF into CR LF in bytes given chunk by chunk, noting where
// the line after each break starts. A CR that ends a chunk waits for the next chunk to show
// whether an LF follows it.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace core {

class BreakNormaliser {
public:
    // Writes the bytes normalised from out on, where there must be room for twice their size
    // plus a CR LF, and gives the end of what it wrote. After every break it writes, it
    // puts base plus the offset from out of the byte that follows at starts and moves starts on;
    // there must be room for one more than the bytes.
    char* Feed(std::string_view bytes, char* out, std::size_t base, std::uint32_t*& starts);

    // After the last chunk: the break of a CR that ended it, in the same way; room for a CR LF
    // and one start.
    char* Finish(char* out, std::size_t base, std::uint32_t*& starts);

private:
    bool pending_cr_ = false;
};

}  // namespace core
