#pragma once
// A bench instrument's reply to a measuring query: one line, ended by LF (or CR LF), with the
// value in the base unit as a decimal number, "+1.23456789E+00" and the like.

#include <string_view>

#include "core/meters/meter_value.h"

namespace core {

// The reply's value. 9.9E37 and beyond, either sign, is the instrument's overload (9.91E37,
// its "not a number", too); anything that is not one number is unreadable. Blanks around the
// number and the line's end are allowed. The reply does not name its unit: the query chose it,
// and the value's unit is left empty.
MeterValue ParseScpiReply(std::string_view line);

}  // namespace core
