// The acquisition tool's arguments: the driver with the port as its connection, a device named as
// the Port field names it taking its path under /dev, and the tool's own connections as given.

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include "session/port_setup.h"
#include "session/sigrok_command.h"
#include "support/case_name.h"

namespace {

struct ConnectionCase {
    const char* name;
    QString port;
    QString driver;  // the --driver argument
};

void PrintTo(const ConnectionCase& c, std::ostream* os) {
    *os << c.name;
}

class SigrokConnection : public ::testing::TestWithParam<ConnectionCase> {};

TEST_P(SigrokConnection, NamesTheDriverAndItsConnection) {
    app::PortSettings settings;
    settings.sigrokDriver = QStringLiteral("drv");
    settings.portName = GetParam().port;
    const QStringList arguments = app::SigrokArguments(settings);
    ASSERT_EQ(arguments.value(0), QStringLiteral("--driver"));
    EXPECT_EQ(arguments.value(1), GetParam().driver);
}

INSTANTIATE_TEST_SUITE_P(
    Ports, SigrokConnection,
    ::testing::Values(ConnectionCase{"None", "", "drv"},
                      ConnectionCase{"DeviceName", "ttyUSB0", "drv:conn=/dev/ttyUSB0"},
                      ConnectionCase{"PseudoTerminal", "pts/4", "drv:conn=/dev/pts/4"},
                      ConnectionCase{"Path", "/dev/ttyACM1", "drv:conn=/dev/ttyACM1"},
                      ConnectionCase{"UsbVendorAndProduct", "1a86.e008", "drv:conn=1a86.e008"},
                      ConnectionCase{"UsbBusAndAddress", "3.11", "drv:conn=3.11"},
                      ConnectionCase{"HidDevice", "hid/ch9325/raw=/dev/hidraw3",
                                     "drv:conn=hid/ch9325/raw=/dev/hidraw3"},
                      ConnectionCase{"Network", "tcp-raw/192.168.0.9/5555",
                                     "drv:conn=tcp-raw/192.168.0.9/5555"}),
    testing_support::CaseName());

}  // namespace
