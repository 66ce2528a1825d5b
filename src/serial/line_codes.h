#pragma once
// The line settings as codes of the device control block, against Qt's settings. A code that
// no Qt setting means gives no value, so that it is refused rather than bent into another.

#include <QSerialPort>
#include <cstdint>
#include <optional>

namespace serial {

// 1 .. 2^31 - 1 bit/s; 0 would hang up the line and Qt takes the rate as signed.
std::optional<qint32> BaudRateOf(std::uint32_t rate);

// 5 .. 8 data bits.
std::optional<QSerialPort::DataBits> DataBitsOf(std::uint8_t byteSize);

// 0 none, 1 odd, 2 even, 3 mark, 4 space.
std::optional<QSerialPort::Parity> ParityOf(std::uint8_t code);
std::uint8_t ParityCode(QSerialPort::Parity parity);

// 0 one, 2 two. Code 1, one and a half stop bits, has no termios setting: Qt would quietly
// take one stop bit instead.
std::optional<QSerialPort::StopBits> StopBitsOf(std::uint8_t code);
std::uint8_t StopBitsCode(QSerialPort::StopBits stopBits);

}  // namespace serial
