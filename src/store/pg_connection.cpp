#include "store/pg_connection.h"

#include <libpq-fe.h>
#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <memory>

namespace store {
namespace {

using ResultHandle = std::unique_ptr<PGresult, decltype(&PQclear)>;

// A poll's timeout: what is left to the deadline, a minute at most (the wait goes on after).
int MillisecondsLeft(Deadline deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    return static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(left.count(), 0, 60000));
}

// libpq's message, on one line.
std::string OneLine(const char* message) {
    std::string text = message ? message : "";
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

Rows RowsOf(const PGresult* result) {
    Rows rows(static_cast<std::size_t>(PQntuples(result)));
    const int columns = PQnfields(result);
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        for (int c = 0; c < columns; ++c)
            rows[r].emplace_back(PQgetvalue(result, r, c));
    }
    return rows;
}

}  // namespace

PgConnection::PgConnection(const std::string& url, Deadline deadline) {
    conn_ = PQconnectStart(url.c_str());
    if (!conn_) throw StoreError("ストアに接続できません (メモリ不足)");
    try {
        Connect(deadline);
    } catch (...) {
        PQfinish(conn_);
        throw;
    }
}

PgConnection::~PgConnection() {
    PQfinish(conn_);
}

void PgConnection::Fail(const std::string& what) {
    throw StoreError(what + " (" + OneLine(PQerrorMessage(conn_)) + ")");
}

void PgConnection::WaitForSocket(bool forWriting, Deadline deadline) {
    pollfd socket{PQsocket(conn_), static_cast<short>(POLLIN | (forWriting ? POLLOUT : 0)), 0};
    if (socket.fd < 0) Fail("ストアとの接続が切れました");
    for (;;) {
        const int ready = ::poll(&socket, 1, MillisecondsLeft(deadline));
        if (ready > 0) return;
        if (ready == 0 && std::chrono::steady_clock::now() >= deadline)
            throw StoreError("ストアが時間内に応答しません");
        if (ready < 0 && errno != EINTR) throw StoreError("ストアとの接続を待てません");
    }
}

void PgConnection::Connect(Deadline deadline) {
    if (PQstatus(conn_) == CONNECTION_BAD) Fail("ストアに接続できません");
    PostgresPollingStatusType status = PGRES_POLLING_WRITING;
    while (status != PGRES_POLLING_OK) {
        if (status == PGRES_POLLING_FAILED) Fail("ストアに接続できません");
        // The socket may change from one try to the next, when a host has several addresses.
        WaitForSocket(status == PGRES_POLLING_WRITING, deadline);
        status = PQconnectPoll(conn_);
    }
    if (PQsetnonblocking(conn_, 1) != 0) Fail("ストアに接続できません");
}

void PgConnection::Send(const std::string& sql, const Parameters& parameters, Deadline deadline) {
    std::vector<const char*> values;
    values.reserve(parameters.size());
    for (const auto& p : parameters)
        values.push_back(p ? p->c_str() : nullptr);
    if (!PQsendQueryParams(conn_, sql.c_str(), static_cast<int>(values.size()), nullptr,
                           values.data(), nullptr, nullptr, 0)) {
        Fail("ストアに送れません");
    }
    // A large statement leaves the socket's buffer full: the rest goes as the server reads.
    for (int left = PQflush(conn_); left != 0; left = PQflush(conn_)) {
        if (left < 0) Fail("ストアに送れません");
        WaitForSocket(true, deadline);
        if (!PQconsumeInput(conn_)) Fail("ストアに送れません");
    }
}

Rows PgConnection::Receive(Deadline deadline) {
    Rows rows;
    std::string refusal;
    for (;;) {
        while (PQisBusy(conn_)) {
            WaitForSocket(false, deadline);
            if (!PQconsumeInput(conn_)) Fail("ストアとの接続が切れました");
        }
        const ResultHandle result(PQgetResult(conn_), &PQclear);
        if (!result) break;
        const ExecStatusType status = PQresultStatus(result.get());
        if (status == PGRES_TUPLES_OK) {
            rows = RowsOf(result.get());
        } else if (status != PGRES_COMMAND_OK && refusal.empty()) {
            refusal = OneLine(PQresultErrorMessage(result.get()));
        }
    }
    if (PQstatus(conn_) == CONNECTION_BAD) Fail("ストアとの接続が切れました");
    if (!refusal.empty()) throw StoreError("ストアが受け付けません (" + refusal + ")");
    return rows;
}

Rows PgConnection::Exec(const std::string& sql, const Parameters& parameters, Deadline deadline) {
    Send(sql, parameters, deadline);
    return Receive(deadline);
}

}  // namespace store
