#pragma once
// The cells a CSV row ends with, kept by reading for the rows of one record: a record's
// readings come again and again, and converting one takes longer than the rest of its row.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace core {

class CsvReadingMemo {
private:
    // The bytes of a reading of at most 16, read so that two readings of the same size have
    // the same key only when they are equal.
    struct Key {
        std::uint64_t low = 0, high = 0;
        std::uint32_t size = 0;
        bool operator==(const Key&) const = default;
    };

public:
    // A reading as the memo looks it up, made once for its Find and its Keep.
    class Probe {
        friend class CsvReadingMemo;
        std::optional<Key> key_;  // nothing for a reading too long to keep
        std::size_t home_ = 0;
    };

    CsvReadingMemo();

    // Forgets every reading, as a new record starts or the lines outside a record begin.
    void Clear();

    // The probe of a reading. It starts bringing the reading's slot into the cache, for a Find
    // a little later.
    Probe Prefetch(std::string_view reading) const;

    // The cells kept for the reading; nothing when they are not.
    std::optional<std::string_view> Find(const Probe& probe) const;

    // Keeps the cells for a reading that Find did not have, when both are short enough to
    // keep; the memo starts afresh once it is half full.
    void Keep(const Probe& probe, std::string_view cells);

private:
    // One cache line: a lookup reads no other memory.
    struct alignas(64) Slot {
        Key reading;
        std::uint32_t generation = 0;  // kept in this generation; 0 never is
        std::uint32_t cellsSize = 0;
        char cells[32];
    };

    static std::optional<Key> KeyOf(std::string_view reading);
    std::size_t SlotOf(const Probe& probe) const;

    std::vector<Slot> slots_;
    std::uint32_t generation_ = 1;
    std::size_t kept_ = 0;
};

}  // namespace core
