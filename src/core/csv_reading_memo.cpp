#include "core/csv_reading_memo.h"

#include <cstring>

namespace core {
namespace {

// More than the readings of a meter's seven columns that a record usually holds, while a
// log of readings that never come back keeps at most a few megabytes.
constexpr int kSlotBits = 16;
constexpr std::size_t kSlots = std::size_t{1} << kSlotBits;
constexpr std::size_t kLongestKey = 16;

// Odd constants of the golden ratio and of MurmurHash3's finaliser: the bits of every byte
// reach the high bits of the product, which the slot is taken from.
constexpr std::uint64_t kLowMultiplier = 0x9E3779B97F4A7C15;
constexpr std::uint64_t kHighMultiplier = 0xC2B2AE3D27D4EB4F;

template <typename Word>
std::uint64_t Load(const char* bytes) {
    Word word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

std::size_t HomeOf(std::uint64_t low, std::uint64_t high, std::uint32_t size) {
    const std::uint64_t mixed = (low * kLowMultiplier) ^ (high * kHighMultiplier) ^ size;
    return static_cast<std::size_t>((mixed * kLowMultiplier) >> (64 - kSlotBits));
}

}  // namespace

CsvReadingMemo::CsvReadingMemo() : slots_(kSlots) {}

void CsvReadingMemo::Clear() {
    kept_ = 0;
    if (++generation_ != 0) return;
    slots_.assign(kSlots, Slot{});
    generation_ = 1;
}

// Two words of fixed width that may overlap cover every byte of the reading: fixed loads
// rather than a copy of each length.
std::optional<CsvReadingMemo::Key> CsvReadingMemo::KeyOf(std::string_view reading) {
    const char* bytes = reading.data();
    const std::size_t size = reading.size();
    Key key;
    key.size = static_cast<std::uint32_t>(size);
    if (size > kLongestKey) return std::nullopt;
    if (size >= 8) {
        key.low = Load<std::uint64_t>(bytes);
        key.high = Load<std::uint64_t>(bytes + size - 8);
    } else if (size >= 4) {
        key.low = Load<std::uint32_t>(bytes) | Load<std::uint32_t>(bytes + size - 4) << 32;
    } else if (size > 0) {
        key.low = Load<std::uint8_t>(bytes) | Load<std::uint8_t>(bytes + size / 2) << 8 |
                  Load<std::uint8_t>(bytes + size - 1) << 16;
    }
    return key;
}

CsvReadingMemo::Probe CsvReadingMemo::Prefetch(std::string_view reading) const {
    Probe probe;
    probe.key_ = KeyOf(reading);
    if (!probe.key_) return probe;
    probe.home_ = HomeOf(probe.key_->low, probe.key_->high, probe.key_->size);
    __builtin_prefetch(&slots_[probe.home_]);
    return probe;
}

// Open addressing with linear probing: the slot that holds the key or the free one where it
// would go.
std::size_t CsvReadingMemo::SlotOf(const Probe& probe) const {
    for (std::size_t at = probe.home_;; at = (at + 1) & (kSlots - 1)) {
        const Slot& slot = slots_[at];
        if (slot.generation != generation_ || slot.reading == *probe.key_) return at;
    }
}

std::optional<std::string_view> CsvReadingMemo::Find(const Probe& probe) const {
    if (!probe.key_) return std::nullopt;
    const Slot& slot = slots_[SlotOf(probe)];
    if (slot.generation != generation_) return std::nullopt;
    return std::string_view(slot.cells, slot.cellsSize);
}

void CsvReadingMemo::Keep(const Probe& probe, std::string_view cells) {
    if (!probe.key_ || cells.size() > sizeof(Slot::cells)) return;
    if (kept_ >= kSlots / 2) Clear();
    Slot& slot = slots_[SlotOf(probe)];
    slot.reading = *probe.key_;
    slot.generation = generation_;
    slot.cellsSize = static_cast<std::uint32_t>(cells.size());
    std::memcpy(slot.cells, cells.data(), cells.size());
    ++kept_;
}

}  // namespace core
