#include "core/csv_reading_memo.h"

#include <algorithm>
#include <cstring>

namespace core {
namespace {

// More than the readings of a meter's seven columns that a record usually holds, while a
// log of readings that never come back keeps at most a few megabytes.
constexpr std::size_t kSlots = std::size_t{1} << 16;

// Odd constants of the golden ratio and of MurmurHash3's finaliser: the bits of every byte
// reach the high half of the product, which the slot is taken from.
constexpr std::uint64_t kLowMultiplier = 0x9E3779B97F4A7C15;
constexpr std::uint64_t kHighMultiplier = 0xC2B2AE3D27D4EB4F;
constexpr int kSlotBits = 16;

}  // namespace

CsvReadingMemo::CsvReadingMemo() : slots_(kSlots) {}

void CsvReadingMemo::Clear() {
    kept_ = 0;
    if (++generation_ != 0) return;
    slots_.assign(kSlots, Slot{});
    generation_ = 1;
}

std::optional<CsvReadingMemo::Key> CsvReadingMemo::KeyOf(std::string_view reading) {
    Key key;
    if (reading.size() > sizeof key.low + sizeof key.high) return std::nullopt;
    const std::size_t low = std::min(reading.size(), sizeof key.low);
    std::memcpy(&key.low, reading.data(), low);
    std::memcpy(&key.high, reading.data() + low, reading.size() - low);
    key.size = static_cast<std::uint32_t>(reading.size());
    return key;
}

std::size_t CsvReadingMemo::HomeOf(const Key& key) {
    const std::uint64_t mixed =
        (key.low * kLowMultiplier) ^ (key.high * kHighMultiplier) ^ key.size;
    return static_cast<std::size_t>((mixed * kLowMultiplier) >> (64 - kSlotBits));
}

// Open addressing with linear probing: the slot that holds the key or the free one where it
// would go.
std::size_t CsvReadingMemo::SlotOf(const Key& key) const {
    for (std::size_t at = HomeOf(key);; at = (at + 1) & (kSlots - 1)) {
        const Slot& slot = slots_[at];
        if (slot.generation != generation_ || slot.reading == key) return at;
    }
}

void CsvReadingMemo::Prefetch(std::string_view reading) const {
    if (const std::optional<Key> key = KeyOf(reading)) __builtin_prefetch(&slots_[HomeOf(*key)]);
}

std::optional<std::string_view> CsvReadingMemo::Find(std::string_view reading) const {
    const std::optional<Key> key = KeyOf(reading);
    if (!key) return std::nullopt;
    const Slot& slot = slots_[SlotOf(*key)];
    if (slot.generation != generation_) return std::nullopt;
    return std::string_view(slot.cells, slot.cellsSize);
}

void CsvReadingMemo::Keep(std::string_view reading, std::string_view cells) {
    const std::optional<Key> key = KeyOf(reading);
    if (!key || cells.size() > sizeof(Slot::cells)) return;
    if (kept_ >= kSlots / 2) Clear();
    Slot& slot = slots_[SlotOf(*key)];
    slot.reading = *key;
    slot.generation = generation_;
    slot.cellsSize = static_cast<std::uint32_t>(cells.size());
    std::memcpy(slot.cells, cells.data(), cells.size());
    ++kept_;
}

}  // namespace core
