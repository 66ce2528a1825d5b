#pragma once
// Every failure the recorder raises is a core::Error: its message is the text the error
// report shows, in UTF-8.

#include <stdexcept>
#include <string>

namespace core {

class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message) : std::runtime_error(message) {}
};

// A text that is not a number where a number was needed; the message names the text.
class ConversionError : public Error {
public:
    using Error::Error;
};

// Division by zero, invalid operation or overflow in floating-point arithmetic.
class MathError : public Error {
public:
    using Error::Error;
};

// A record log file that cannot be created, written, opened or held.
class FileError : public Error {
public:
    using Error::Error;
};

}  // namespace core
