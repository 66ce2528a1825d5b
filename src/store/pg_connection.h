#pragma once
// One connection to the PostgreSQL server through libpq's asynchronous calls, every wait on
// its socket bounded by a deadline: a server that takes the connection and then never answers
// holds nothing up for longer than the caller allows. After a deadline passed or the server
// failed, the connection is of no further use; the caller makes a new one.

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "core/error.h"

struct pg_conn;

namespace store {

using Deadline = std::chrono::steady_clock::time_point;

// The server cannot be reached, did not answer in time, or refused a statement.
class StoreError : public core::Error {
public:
    using core::Error::Error;
};

// A statement's parameters as texts; nothing is SQL's NULL.
using Parameters = std::vector<std::optional<std::string>>;
// The rows of a result, every field as its text (a NULL as an empty text).
using Rows = std::vector<std::vector<std::string>>;

class PgConnection {
public:
    // Connects to the server of a libpq connection URI. Raises StoreError when it cannot, or
    // when the deadline passes first. A host name is looked up before the deadline counts.
    PgConnection(const std::string& url, Deadline deadline);
    ~PgConnection();
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;

    // Runs one statement with its parameters ($1, $2, ...) and gives its rows. Raises
    // StoreError when the server refuses it, the connection fails, or the deadline passes.
    Rows Exec(const std::string& sql, const Parameters& parameters, Deadline deadline);
    Rows Exec(const std::string& sql, Deadline deadline) { return Exec(sql, {}, deadline); }

private:
    // Waits until the socket is ready for reading (and for writing when asked); raises
    // StoreError when the deadline passes first.
    void WaitForSocket(bool forWriting, Deadline deadline);
    void Connect(Deadline deadline);
    void Send(const std::string& sql, const Parameters& parameters, Deadline deadline);
    Rows Receive(Deadline deadline);
    [[noreturn]] void Fail(const std::string& what);

    pg_conn* conn_ = nullptr;
};

}  // namespace store
