#pragma once
// A meter on the LAN as a port name gives it: "tcp:HOST:PORT", "tcp:HOST" for the port 5025,
// and "tcp:[ADDRESS]:PORT" for an IPv6 address.

#include <QString>
#include <optional>

namespace app {

struct LanAddress {
    QString host;
    QString port;

    bool operator==(const LanAddress&) const = default;
};

// The port name starts with "tcp:".
bool IsLanPort(const QString& name);

// The host and port of a LAN port name; nothing when there is no host or the port is not a
// number from 1 to 65535.
std::optional<LanAddress> ParseLanAddress(const QString& name);

}  // namespace app
