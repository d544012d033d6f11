/*
 * Runs a throwaway PostgreSQL server through its own command-line programs. The constructor makes
 * the folder, picks a port, creates the cluster and starts it; ok_ turns true only when all of
 * that worked. stop() and start() keep to the same folder and port, so the data and the URLs
 * already given out stay good across a restart.
 */
#include "tests/support/PostgresCluster.h"

#include <libpq-fe.h>

#include <netinet/in.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <system_error>

namespace ilavi::test {

namespace {

const std::filesystem::path kBin = "/usr/lib/postgresql/15/bin";

bool asRoot() { return ::geteuid() == 0; }

// Binding to port 0 makes the kernel pick a free one, which getsockname reads back. The socket is
// closed so that the server can bind there; 0 means failure.
int freePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof a;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size) == 0) {
        port = ntohs(a.sin_port);
    }
    ::close(fd);
    return port;
}

}  // namespace

bool PostgresCluster::available() {
    if (!std::filesystem::exists(kBin / "initdb")) return false;
    return !asRoot() ||
           (std::system("id postgres >/dev/null 2>&1") == 0 && std::filesystem::exists("/usr/sbin/runuser"));
}

bool PostgresCluster::run(const std::string& command) const {
    // As root the command stands inside single quotes, so it must contain none itself; start()
    // puts its options in double quotes for that reason.
    const std::string full = asRoot() ? "runuser -u postgres -- sh -c '" + command + "'" : command;
    return std::system((full + " >>'" + (dir_ / "log.txt").string() + "' 2>&1").c_str()) == 0;
}

PostgresCluster::PostgresCluster() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ilavi-pg-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return;
    dir_ = pattern;
    // initdb runs as postgres and must be able to write in this folder, which mkdtemp opened to
    // its owner only.
    if (asRoot() && std::system(("chown postgres '" + dir_.string() + "'").c_str()) != 0) return;
    port_ = freePort();
    const std::string data = (dir_ / "data").string();
    // Durable as a real server is (fsync stays on): the restart tests mean it.
    ok_ = run(kBin.string() + "/initdb --no-sync --auth=trust -U postgres -E UTF8 --locale=C -D " + data) && start();
}

bool PostgresCluster::start() {
    const std::string options = "-p " + std::to_string(port_) + " -k " + dir_.string() +
                                " -c listen_addresses=127.0.0.1 -c max_connections=300 -c shared_buffers=32MB";
    // -w waits until the server accepts connections, for up to 60 seconds, so true means it can be
    // used.
    return run(kBin.string() + "/pg_ctl -w -t 60 -D " + (dir_ / "data").string() + " -l " +
               (dir_ / "server.log").string() + " -o \"" + options + "\" start");
}

void PostgresCluster::stop() {
    // Immediate mode skips the shutdown checkpoint, so the next start() recovers from the
    // write-ahead log.
    run(kBin.string() + "/pg_ctl -w -D " + (dir_ / "data").string() + " -m immediate stop");
}

PostgresCluster::~PostgresCluster() {
    if (ok_) stop();
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
}

std::string PostgresCluster::newDatabase() {
    // CREATE DATABASE needs a connection to an existing database, hence "postgres". The names
    // count up: board1, board2.
    const std::string base = "postgresql://postgres@127.0.0.1:" + std::to_string(port_) + "/";
    const std::string name = "board" + std::to_string(++databases_);
    std::unique_ptr<PGconn, decltype(&PQfinish)> c(PQconnectdb((base + "postgres").c_str()), &PQfinish);
    if (PQstatus(c.get()) != CONNECTION_OK) return {};
    PQclear(PQexec(c.get(), ("CREATE DATABASE " + name).c_str()));
    return base + name;
}

}  // namespace ilavi::test
