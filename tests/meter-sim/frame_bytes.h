#pragma once
// Frames written as the hexadecimal bytes of a datasheet's tables, for the frame tests.

#include <cstdint>
#include <initializer_list>
#include <string>

namespace meter_sim {

inline std::string Bytes(std::initializer_list<std::uint8_t> bytes) {
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace meter_sim
