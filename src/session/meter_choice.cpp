#include "session/meter_choice.h"

#include <array>

namespace app {
namespace {

struct ProfileDefaults {
    const char* profile;
    const char* baudRate;
    const char* byteSize;
    const char* parity;    // 0 none, 1 odd, 2 even
    const char* stopBits;  // 0 one, 1 one and a half, 2 two
    const char* query;
    const char* terminator;
};

// The handheld chip families stream without being asked: no query at all.
constexpr std::array kDefaults{
    ProfileDefaults{"standard", "1200", "7", "0", "2", "D", "None"},
    ProfileDefaults{"scpi", "9600", "8", "0", "0", "MEAS:VOLT:DC?", "NewLine"},
    ProfileDefaults{"fs9721", "2400", "8", "0", "0", "", "None"},
    ProfileDefaults{"fs9922", "2400", "8", "0", "0", "", "None"},
    ProfileDefaults{"es51922", "19200", "7", "1", "0", "", "None"},
};

}  // namespace

void ApplyProfileDefaults(PortSetup& line, const QString& profile) {
    for (const ProfileDefaults& d : kDefaults) {
        if (profile != QLatin1String(d.profile)) continue;
        line.SetBaudRate(QString::fromLatin1(d.baudRate));
        line.SetByteSize(QString::fromLatin1(d.byteSize));
        line.SetParity(QString::fromLatin1(d.parity));
        line.SetStopBits(QString::fromLatin1(d.stopBits));
        line.SetQuery(QString::fromLatin1(d.query));
        line.SetTerminator(QString::fromLatin1(d.terminator));
    }
}

}  // namespace app
