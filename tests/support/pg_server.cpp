#include "support/pg_server.h"

#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "support/child_process.h"

namespace testing_support {
namespace {

const std::string kBin = "/usr/lib/postgresql/15/bin/";

// Runs a server program, as the postgres user when the test runs as root; its exit status.
int RunAsServerUser(const std::string& program, const std::vector<std::string>& args) {
    if (::geteuid() != 0) return ChildProcess(kBin + program, args).WaitForExit();
    std::vector<std::string> asUser{"-u", "postgres", "--", kBin + program};
    asUser.insert(asUser.end(), args.begin(), args.end());
    return ChildProcess("/usr/sbin/runuser", asUser).WaitForExit();
}

// The folder given to the postgres user, with the test's folder open for it to pass through.
void GiveToServerUser(const std::string& outer, const std::string& folder) {
    std::filesystem::create_directory(folder);
    if (::geteuid() != 0) return;
    const passwd* user = ::getpwnam("postgres");
    if (!user) throw std::runtime_error("no postgres user");
    ::chmod(outer.c_str(), 0755);
    if (::chown(folder.c_str(), user->pw_uid, user->pw_gid) != 0)
        throw std::runtime_error("chown " + folder + " failed");
}

}  // namespace

int FreePort() {
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (::bind(s, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        ::close(s);
        throw std::runtime_error("no free port");
    }
    ::close(s);
    return ntohs(address.sin_port);
}

PgServer::PgServer() : folder_("recorder_pg"), port_(FreePort()) {
    const std::string home = folder_ / "pg";
    GiveToServerUser(folder_.Path(), home);
    data_ = home + "/data";
    if (RunAsServerUser("initdb", {"-D", data_, "-U", "postgres", "-A", "trust", "-E", "UTF8",
                                   "--locale=C", "--no-sync"}) != 0)
        throw std::runtime_error("initdb failed");
    Start();
}

PgServer::~PgServer() {
    if (running_) Control("stop", "immediate");
}

std::string PgServer::Url() const {
    return "postgresql://postgres@127.0.0.1:" + std::to_string(port_) + "/postgres";
}

void PgServer::Control(const std::string& action, const std::string& mode) {
    const std::string home = std::filesystem::path(data_).parent_path().string();
    std::vector<std::string> args{action, "-w", "-t", "120", "-D", data_, "-l", home + "/log"};
    if (action == "start") {
        args.insert(args.end(),
                    {"-o", "-c listen_addresses=127.0.0.1 -c port=" + std::to_string(port_) +
                               " -c unix_socket_directories=" + home + " -c max_connections=300"});
    } else {
        args.insert(args.end(), {"-m", mode});
    }
    if (RunAsServerUser("pg_ctl", args) != 0)
        throw std::runtime_error("pg_ctl " + action + " failed");
    running_ = action == "start";
}

void PgServer::Start() {
    Control("start", "");
}

void PgServer::Stop() {
    Control("stop", "fast");
}

void PgServer::PrependAuthRule(const std::string& rule) {
    const std::string path = data_ + "/pg_hba.conf";
    std::ifstream in(path);
    const std::string rules((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    std::ofstream(path, std::ios::trunc) << rule << "\n" << rules;
    // A restart rather than a reload, which the server takes in at a time of its own.
    Stop();
    Start();
}

void PgServer::Crash() {
    Control("stop", "immediate");
}

}  // namespace testing_support
