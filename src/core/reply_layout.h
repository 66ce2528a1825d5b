#pragma once
// The meter's reply in fixed columns: two leading characters, the seven-character reading,
// four trailing characters and one final character, fourteen in all. Columns count from 0.

#include <cstddef>

namespace core::reply_layout {

inline constexpr std::size_t kLeadWidth = 2;
inline constexpr std::size_t kReadingWidth = 7;
inline constexpr std::size_t kTrailWidth = 4;
inline constexpr std::size_t kFinalWidth = 1;

inline constexpr std::size_t kReadingStart = kLeadWidth;
inline constexpr std::size_t kTrailStart = kReadingStart + kReadingWidth;
inline constexpr std::size_t kFinalStart = kTrailStart + kTrailWidth;
inline constexpr std::size_t kReplyWidth = kFinalStart + kFinalWidth;

}  // namespace core::reply_layout
