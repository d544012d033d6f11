// A PostgreSQL 15 server of the test's own (Debian's postgresql-15): a fresh cluster in a
// temporary folder on a free port of 127.0.0.1, run as the postgres user when the test runs
// as root (the server refuses root), stopped and removed when the object goes.
#pragma once

#include <filesystem>
#include <string>

namespace ilavi::test {

class PostgresCluster {
public:
    // Whether this machine can run one: the server's programs are there, and a user to run
    // them as.
    static bool available();

    PostgresCluster();  // running when it returns; check ok()
    ~PostgresCluster();
    PostgresCluster(const PostgresCluster&) = delete;
    PostgresCluster& operator=(const PostgresCluster&) = delete;

    bool ok() const { return ok_; }
    int port() const { return port_; }
    // A new, empty database in the cluster: its URL.
    std::string newDatabase();

    void stop();   // an immediate stop, as a crash leaves it
    bool start();  // on the same port, with the same data

private:
    bool run(const std::string& command) const;  // as the server's user

    std::filesystem::path dir_;
    int port_ = 0;
    int databases_ = 0;
    bool ok_ = false;
};

}  // namespace ilavi::test
