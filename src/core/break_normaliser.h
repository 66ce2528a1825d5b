#pragma once
// Turns every lone CR and every lone LF into CR LF in bytes given chunk by chunk, noting where
// the line after each break starts. A CR that ends a chunk waits for the next chunk to show
// whether an LF follows it.

#include <cstddef>
#include <cstdint>
#include <functional>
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
    bool pendingCr_ = false;
};

// Gives the text with every lone CR and lone LF made CR LF to consume, piece by piece, for as
// long as consume returns true; false when it stopped.
bool NormaliseBreaks(std::string_view text,
                     const std::function<bool(std::string_view piece)>& consume);

// True when the text with its breaks normalised is normalised byte for byte: what a load of
// the text, saved, would give.
bool NormalisesTo(std::string_view text, std::string_view normalised);

}  // namespace core
