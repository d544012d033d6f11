// The game's own program run by a test, headless or not as its arguments say, with its errors
// coming back through a pipe line by line; killed when the object goes.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace ilavi::test {

class Program {
public:
    // What the program runs under, beyond the test's own: a limit on the size of the files it
    // writes (RLIMIT_FSIZE), and another user (a test run as root can then meet permissions).
    struct Limits {
        std::optional<rlim_t> fileSize;
        std::optional<uid_t> user;  // its group as well
    };

    // `environment` entries ("NAME=value") are added to the test's own environment, in place
    // of an entry of the same name.
    explicit Program(const std::vector<std::string>& args, const std::vector<std::string>& environment = {},
                     const Limits& limits = {});
    // Another program of the build (the board): its output and its errors both come back.
    Program(std::string binary, const std::vector<std::string>& args, const std::vector<std::string>& environment);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }

    // The next line of errors; nullopt when the program closed them or `limit` passed.
    std::optional<std::string> nextLine(std::chrono::milliseconds limit);

    // Kills it; true when it was still running (it died of this SIGKILL, not before). Lines
    // it wrote before it died can still be read.
    bool killNow();
    // Reads its errors to their end and waits for it: its exit status, or 128 + the signal
    // that ended it.
    int wait();
    const std::string& errorsSoFar() const { return all_; }

private:
    Program(std::string binary, const std::vector<std::string>& args, const std::vector<std::string>& environment,
            bool withOutput, const Limits& limits);
    int reap();

    pid_t pid_ = -1;
    int errors_ = -1;
    std::string buffer_;
    std::string all_;
};

}  // namespace ilavi::test
