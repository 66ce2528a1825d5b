#pragma once
// The frame of a Cyrustek ES51922 meter: 14 characters of 7 bits (the line is 7O1; the
// parity bit is the UART's, not part of the bytes here), every one but CR LF of the form
// 011xxxx, "0" to "?".
//
//   0      range; for volts "4" 220.00 mV, "0" 2.2000 V, "1" 22.000 V, "2" 220.00 V,
//          "3" 2200.0 V
//   1-5    five digits "0" to "9", the most significant first
//   6      function: ";" volts
//   7      status: 0x30 + judge 8, sign 4 (minus), low battery 2, OL 1
//   8      option 1: 0x30 + MAX 8, MIN 4, REL 2, RMR 1
//   9      option 2: 0x30 + UL 8, PMAX 4, PMIN 2
//   10     option 3: 0x30 + DC 8, AC 4, AUTO 2, VAHZ 1
//   11     option 4: 0x30 + VBAR 4, HOLD 2, LPF 1
//   12-13  CR LF
//
// The meter reads DC volts in autorange, 22000 counts. An overload sets OL, in the 2200.0 V
// range, with the digits "00000". 7.393 V is "107393;000:0" CR LF.

#include <string>

#include "autorange.h"

namespace meter_sim {

std::string Es51922Frame(Sample sample);

}  // namespace meter_sim
