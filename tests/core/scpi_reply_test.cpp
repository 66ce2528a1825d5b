#include "core/meters/scpi_reply.h"

#include <gtest/gtest.h>

#include <string>

#include "meter_frame_case.h"

namespace core {
namespace {

using namespace meter_cases;

struct ReplyCase {
    std::string line;
    MeterValue value;
};

TEST(ScpiReply, ReadsOneNumberInTheBaseUnitAsThousandths) {
    const ReplyCase cases[] = {
        {"+1.23456789E+00\n", Number(1234.56789, "")},
        {"-1.23456789E-03\r\n", Number(-1.23456789, "")},
        {"+1.000000E+01", Number(10000, "")},
        {"  12.5  \r\n", Number(12500, "")},
        {"-.00002\n", Number(-0.02, "")},
        {"+10000\n", Number(1e7, "")},
        {"3.4567e2\n", Number(345670, "")},
        {"0\n", Number(0, "")},
        {"+9.90000000E+37\n", Overload("")},
        {"-9.90000000E+37\n", Overload("")},
        {"9.91E37\n", Overload("")},
        {"1E38\n", Overload("")},
        {"+9.89E+37\n", Number(9.89e40, "")},
        {"\n", Unreadable()},
        {"", Unreadable()},
        {"OVLD\n", Unreadable()},
        {"inf\n", Unreadable()},
        {"nan\n", Unreadable()},
        {"1,234\n", Unreadable()},
        {"+1.0E+00,+2.0E+00\n", Unreadable()},
        {"1.0E\n", Unreadable()},
        {"1.2.3\n", Unreadable()},
        {"+\n", Unreadable()},
        {".\n", Unreadable()},
        {"1e400\n", Unreadable()},
        {"1e99999999999\n", Unreadable()},
        {"1.0\n2.0\n", Unreadable()},
        {"0x10\n", Unreadable()},
    };
    for (const ReplyCase& c : cases) {
        SCOPED_TRACE(c.line);
        ExpectValue(ParseScpiReply(c.line), c.value);
    }
}

}  // namespace
}  // namespace core
