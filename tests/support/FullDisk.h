// For tests of a disk that fills: while a FullDisk is held, this process can write no file
// past its first byte, as on a full disk (permissions would not stop a test run as root). The
// file-size limit and SIGXFSZ are the process's own, so each test runs in its own process.
#pragma once

#include <sys/resource.h>

#include <csignal>

namespace ilavi::test {

class FullDisk {
public:
    FullDisk() : handler_(std::signal(SIGXFSZ, SIG_IGN)) {
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit full = old_;
        full.rlim_cur = 1;
        setrlimit(RLIMIT_FSIZE, &full);
    }
    ~FullDisk() { makeRoom(); }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    void makeRoom() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, handler_);
    }

private:
    void (*handler_)(int);
    rlimit old_{};
};

}  // namespace ilavi::test
