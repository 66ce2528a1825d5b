#pragma once
// The frame of a Fortune FS9922-DMM4 meter: 14 bytes, the reading in ASCII.
//
//   0      sign, "+" or "-"
//   1-4    four digits "0" to "9"; an overload is "?0:?"
//   5      a blank
//   6      the point: "0" none, "1" after the first digit, "2" after the second, "4" after
//          the third
//   7      SB1: AUTO 0x20, DC 0x10, AC 0x08, REL 0x04, HOLD 0x02, bar graph negative 0x01
//   8      SB2: Z1, Z2, MAX, MIN, APO, low battery, n 0x02, Z3
//   9      SB3: u 0x80, m 0x40, k 0x20, M 0x10, beep, diode, %, Z4
//   10     SB4: V 0x80, A 0x40, ohm 0x20, hFE, Hz, F, degrees C, degrees F
//   11     the bar graph (left at 0: the meter is read by its digits)
//   12-13  CR LF
//
// The meter reads DC volts in autorange, 6000 counts: 600.0 mV, 6.000 V, 60.00 V, 600.0 V
// and 5999 V without a point. An overload shows " 0.L" in volts: "+?0:? 2".

#include <string>

#include "autorange.h"

namespace meter_sim {

std::string Fs9922Frame(Sample sample);

}  // namespace meter_sim
