#pragma once
// A PostgreSQL 15 server of the test's own: a cluster made by initdb in a temporary folder,
// run by pg_ctl as the postgres user (the suite runs as root, which the server refuses to
// run as), listening on 127.0.0.1 on a free port, with trust for local connections. Stopped
// and removed with the object.

#include <string>

#include "support/temp_folder.h"

namespace testing_support {

class PgServer {
public:
    // Makes the cluster and starts it; raises std::runtime_error when either fails.
    PgServer();
    ~PgServer();
    PgServer(const PgServer&) = delete;
    PgServer& operator=(const PgServer&) = delete;

    // postgresql://postgres@127.0.0.1:<port>/postgres
    std::string Url() const;
    int Port() const { return port_; }

    // Starts the server and returns once it takes connections.
    void Start();
    // Stops it and returns once it is gone: a fast stop ends the sessions and lets the server
    // finish; an immediate one drops everything as a crash would.
    void Stop();
    void Crash();

    // Puts a line in front of the server's client authentication rules and restarts the
    // server with them, e.g. "host all recorder 127.0.0.1/32 scram-sha-256".
    void PrependAuthRule(const std::string& rule);

private:
    void Control(const std::string& action, const std::string& mode);

    TempFolder folder_;
    std::string data_;
    int port_ = 0;
    bool running_ = false;
};

// A free TCP port on 127.0.0.1, found by binding port 0.
int FreePort();

}  // namespace testing_support
