#include "serial/line_codes.h"

#include <algorithm>
#include <array>
#include <limits>

namespace serial {
namespace {

// Indexed by code.
constexpr std::array kParities{QSerialPort::NoParity, QSerialPort::OddParity,
                               QSerialPort::EvenParity, QSerialPort::MarkParity,
                               QSerialPort::SpaceParity};
constexpr std::array kStopBits{QSerialPort::OneStop, QSerialPort::OneAndHalfStop,
                               QSerialPort::TwoStop};
constexpr std::uint8_t kOneAndAHalfStopCode = 1;

template <typename Table>
std::optional<typename Table::value_type> ByCode(const Table& table, std::uint8_t code) {
    if (code >= table.size()) return std::nullopt;
    return table[code];
}

template <typename Table>
std::uint8_t CodeOf(const Table& table, typename Table::value_type setting) {
    return static_cast<std::uint8_t>(std::find(table.begin(), table.end(), setting) -
                                     table.begin());
}

}  // namespace

std::optional<qint32> BaudRateOf(std::uint32_t rate) {
    if (rate == 0 || rate > static_cast<std::uint32_t>(std::numeric_limits<qint32>::max()))
        return std::nullopt;
    return static_cast<qint32>(rate);
}

std::optional<QSerialPort::DataBits> DataBitsOf(std::uint8_t byteSize) {
    if (byteSize < QSerialPort::Data5 || byteSize > QSerialPort::Data8) return std::nullopt;
    return static_cast<QSerialPort::DataBits>(byteSize);
}

std::optional<QSerialPort::Parity> ParityOf(std::uint8_t code) {
    return ByCode(kParities, code);
}

std::uint8_t ParityCode(QSerialPort::Parity parity) {
    return CodeOf(kParities, parity);
}

std::optional<QSerialPort::StopBits> StopBitsOf(std::uint8_t code) {
    if (code == kOneAndAHalfStopCode) return std::nullopt;
    return ByCode(kStopBits, code);
}

std::uint8_t StopBitsCode(QSerialPort::StopBits stopBits) {
    return CodeOf(kStopBits, stopBits);
}

}  // namespace serial
