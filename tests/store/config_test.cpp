// The store's configuration: the URL as libpq reads it, never with a password in it, and the
// bench's name; and the wait between tries while the server is away.
#include <gtest/gtest.h>

#include "core/error.h"
#include "store/retry_wait.h"
#include "store/store_config.h"

namespace store_testing {
namespace {

using store::MakeStoreConfig;

TEST(StoreConfig, RefusesAPasswordWithoutShowingIt) {
    const char* urls[] = {
        "postgresql://recorder:Sekr3t@labdb/lab",
        "postgresql://recorder@labdb/lab?password=Sekr3t",
        "host=labdb user=recorder password=Sekr3t",
    };
    for (const char* url : urls) {
        SCOPED_TRACE(url);
        try {
            MakeStoreConfig(url, "b");
            ADD_FAILURE() << "taken";
        } catch (const core::Error& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("パスワード"), std::string::npos) << message;
            EXPECT_EQ(message.find("Sekr3t"), std::string::npos) << message;
        }
    }
}

TEST(StoreConfig, RefusesAUrlLibpqCannotRead) {
    EXPECT_THROW(MakeStoreConfig("postgresql://recorder:Sekr3t@labdb/lab?x=%zz", "b"), core::Error);
    EXPECT_THROW(MakeStoreConfig("host", "b"), core::Error);
}

TEST(StoreConfig, TheBenchIsTheHostUnlessNamed) {
    EXPECT_EQ(MakeStoreConfig("postgresql://recorder@labdb/lab", "").bench, store::HostName());
    const store::StoreConfig named = MakeStoreConfig("postgresql://recorder@labdb/lab", "b7");
    EXPECT_EQ(named.bench, "b7");
    EXPECT_EQ(named.url, "postgresql://recorder@labdb/lab");
}

TEST(RetryWait, GrowsFromOneSecondToThirty) {
    store::RetryWait wait;
    const int expected[] = {1000, 2000, 4000, 8000, 16000, 30000, 30000};
    for (const int ms : expected)
        EXPECT_EQ(wait.AfterFailure().count(), ms);
    wait.AfterSuccess();
    EXPECT_EQ(wait.AfterFailure().count(), 1000);
}

}  // namespace
}  // namespace store_testing
