#include "core/meters/meter_profile.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

namespace core {
namespace {

TEST(MeterProfile, EachProfileIsFoundByItsNameAndHasWhatItsFramingNeeds) {
    const std::set<std::string_view> expected = {"standard", "scpi",    "scpi-lan", "fs9721",
                                                 "fs9922",   "es51922", "sigrok"};
    std::set<std::string_view> names;
    for (const MeterProfile& profile : MeterProfiles()) {
        SCOPED_TRACE(std::string(profile.name));
        names.insert(profile.name);
        EXPECT_EQ(FindProfile(profile.name), &profile);
        EXPECT_FALSE(profile.choiceText.empty());
        EXPECT_EQ(profile.newestFrame != nullptr, profile.framing == Framing::kChipFrame);
        EXPECT_EQ(profile.parse == nullptr, profile.framing == Framing::kFixedReply);
        EXPECT_EQ(profile.serial.has_value(), profile.framing == Framing::kChipFrame);
        if (profile.asks && profile.framing != Framing::kFixedReply) {
            EXPECT_FALSE(profile.defaultQuery.empty());
        }
    }
    EXPECT_EQ(names, expected);
    EXPECT_EQ(MeterProfiles().front().name, "standard");
    EXPECT_EQ(FindProfile("fs9000"), nullptr);
}

struct ChoiceCase {
    std::string_view name;
    std::string_view choiceText;
    std::string_view query;
};

TEST(MeterProfile, TheSettingsWindowsChoicesAndQueries) {
    const ChoiceCase cases[] = {
        {"standard", "標準", ""},
        {"scpi", "SCPI", "MEAS:VOLT:DC?"},
        {"scpi-lan", "SCPI (LAN)", "MEAS:VOLT:DC?"},
        {"fs9721", "FS9721", ""},
        {"fs9922", "FS9922", ""},
        {"es51922", "ES51922", ""},
        {"sigrok", "sigrok", ""},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        const MeterProfile* profile = FindProfile(c.name);
        ASSERT_NE(profile, nullptr);
        EXPECT_EQ(profile->choiceText, c.choiceText);
        EXPECT_EQ(profile->defaultQuery, c.query);
    }
    EXPECT_EQ(FindProfile("scpi-lan")->link, Link::kLan);
    EXPECT_EQ(FindProfile("sigrok")->link, Link::kProcess);
}

struct LineCase {
    std::string_view name;
    int baud;
    int dataBits;
    Parity parity;
};

TEST(MeterProfile, TheHandheldChipsLines) {
    const LineCase cases[] = {{"fs9721", 2400, 8, Parity::kNone},
                              {"fs9922", 2400, 8, Parity::kNone},
                              {"es51922", 19200, 7, Parity::kOdd}};
    for (const LineCase& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        const SerialSettings serial = FindProfile(c.name)->serial.value();
        EXPECT_EQ(serial.baud, c.baud);
        EXPECT_EQ(serial.dataBits, c.dataBits);
        EXPECT_EQ(serial.parity, c.parity);
        EXPECT_EQ(serial.stopBits, 1);
        EXPECT_TRUE(serial.dtrOn);
        EXPECT_FALSE(serial.rtsOn);
    }
}

}  // namespace
}  // namespace core
