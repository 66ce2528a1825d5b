#pragma once
// The frame of a Fortune FS9721_LP3 meter: 14 bytes that copy the LCD's segments.
//
// Byte n (0 to 13) carries n + 1 in its upper four bits, for sync, and four LCD segments in
// its lower four (bit 3 first):
//   0  AC DC AUTO RS232           7  DP3 4A 4B 4C
//   1  - 1A 1B 1C                 8  4D 4E 4F 4G
//   2  1D 1E 1F 1G                9  u n k diode
//   3  DP1 2A 2B 2C              10  m % M beep
//   4  2D 2E 2F 2G               11  F ohm REL HOLD
//   5  DP2 3A 3B 3C              12  A V Hz low battery
//   6  3D 3E 3F 3G               13  user bits
// Digits are numbered from the left; DPn is the point after digit n. The chip letters a
// digit's segments C (top), B and G (upper left and right), F (middle), A and E (lower left
// and right), D (bottom).
//
// The meter reads DC volts in autorange, 4000 counts: 400.0 mV, 4.000 V, 40.00 V, 400.0 V
// and 3999 V without a point; leading zeros are shown, as the LCD does. An overload shows
// " 0.L " in volts.

#include <string>

#include "autorange.h"

namespace meter_sim {

std::string Fs9721Frame(Sample sample);

}  // namespace meter_sim
