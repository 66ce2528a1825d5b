#pragma once
// Expects a piece of work to raise a core::Error, or the given kind of it, with this message.

#include <gtest/gtest.h>

#include <source_location>
#include <string>
#include <type_traits>

#include "core/error.h"

namespace testing_support {

// The message is a text, or a function that makes it once the work has run (from a file name
// the work chose, say). A failure names the line that called.
template <class Kind = core::Error, class Work, class Message>
void ExpectError(Work&& work, const Message& message,
                 const std::source_location caller = std::source_location::current()) {
    static_assert(std::is_base_of_v<core::Error, Kind>);
    const ::testing::ScopedTrace trace(caller.file_name(), static_cast<int>(caller.line()),
                                       "ExpectError");
    const auto expected = [&]() -> std::string {
        if constexpr (std::is_invocable_v<const Message&>)
            return message();
        else
            return message;
    };
    try {
        work();
        ADD_FAILURE() << "no error; expected: " << expected();
    } catch (const Kind& error) {
        // Compared as far as a NUL byte, where what() ends.
        EXPECT_STREQ(error.what(), expected().c_str());
    }
}

}  // namespace testing_support
