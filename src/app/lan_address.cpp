#include "app/lan_address.h"

#include <cstdint>
#include <utility>

#include "core/text_conversion.h"

namespace app {
namespace {

const QString kTcpPrefix = QStringLiteral("tcp:");
const QString kDefaultTcpPort = QStringLiteral("5025");

// The host of "HOST:PORT", "HOST" or "[ADDRESS]:PORT", and what follows it: nothing or ":PORT".
std::pair<QString, QString> SplitHost(const QString& address) {
    if (address.startsWith(u'[')) {
        const qsizetype close = address.indexOf(u']');
        if (close < 0) return {};
        return {address.mid(1, close - 1), address.mid(close + 1)};
    }
    const qsizetype colon = address.lastIndexOf(u':');
    if (colon < 0) return {address, {}};
    return {address.left(colon), address.mid(colon)};
}

}  // namespace

bool IsLanPort(const QString& name) {
    return name.startsWith(kTcpPrefix);
}

std::optional<LanAddress> ParseLanAddress(const QString& name) {
    if (!IsLanPort(name)) return std::nullopt;
    const auto [host, after] = SplitHost(name.mid(kTcpPrefix.size()));
    if (host.isEmpty() || (!after.isEmpty() && !after.startsWith(u':'))) return std::nullopt;
    const QString port = after.isEmpty() ? kDefaultTcpPort : after.mid(1);
    const std::optional<std::int32_t> number = core::TryStrToInt(port.toStdString());
    if (!number || *number < 1 || *number > 65535) return std::nullopt;
    return LanAddress{host, port};
}

}  // namespace app
