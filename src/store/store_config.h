#pragma once
// Where the store is and which bench this is: a libpq connection URI and a bench name. The
// password never travels in either: libpq reads it from ~/.pgpass or PGPASSFILE itself.

#include <string>

namespace store {

struct StoreConfig {
    std::string url;    // e.g. postgresql://recorder@labdb/lab
    std::string bench;  // the name the bench's rows carry
};

// The configuration for url and bench; an empty bench is the host name. Raises core::Error
// with a Japanese message for a URL libpq does not take or one that carries a password (the
// message never repeats the URL then), and for a bench name left empty with no host name.
StoreConfig MakeStoreConfig(const std::string& url, const std::string& bench);

// The host name of this machine; empty when it has none.
std::string HostName();

}  // namespace store
