/*
 * Runs a program as a child process and hands its standard error back line by line through a pipe.
 * The public constructors both lead to the private one, which builds the arguments and environment
 * and starts the child. nextLine() moves bytes from the pipe into buffer_ and each finished line
 * into all_. reap() collects the exit status and sets pid_ back to -1, which tells wait() and the
 * destructor that no child is left.
 */
#include "tests/support/Program.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string_view>

extern char** environ;

namespace ilavi::test {

Program::Program(const std::vector<std::string>& args, const std::vector<std::string>& environment,
                 const Limits& limits)
    : Program(ILAVI_BINARY, args, environment, false, limits) {}

Program::Program(std::string binary, const std::vector<std::string>& args, const std::vector<std::string>& environment)
    : Program(std::move(binary), args, environment, true, {}) {}

Program::Program(std::string binary, const std::vector<std::string>& args, const std::vector<std::string>& environment,
                 bool withOutput, const Limits& limits) {
    int fds[2];
    // A failed pipe leaves pid_ and errors_ at -1, so started() is false and the destructor has
    // nothing to do.
    if (pipe(fds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (withOutput) {
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    } else {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    }
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<std::string> all{binary};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env(environment);
    std::vector<char*> envp;
    for (char** e = environ; *e; ++e) {
        const std::string_view name(*e, std::string_view(*e).find('='));
        const bool replaced = std::any_of(env.begin(), env.end(), [&](const std::string& x) {
            // The size test keeps x[name.size()] in range. For HOME, "HOME=/tmp" has its '=' at
            // index 4 and replaces the entry, while "HOMEDIR=x" has a 'D' there and does not.
            return x.size() > name.size() && x.compare(0, name.size(), name) == 0 && x[name.size()] == '=';
        });
        if (!replaced) envp.push_back(*e);
    }
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    if (!limits.fileSize && !limits.user) {
        if (posix_spawn(&pid_, binary.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
    } else {
        // posix_spawn sets neither: the child sets them itself, between fork and exec, with
        // calls that are safe there.
        pid_ = fork();
        if (pid_ == 0) {
            const int null = ::open("/dev/null", O_RDWR);
            if (null < 0 || dup2(null, 0) < 0 || dup2(withOutput ? fds[1] : null, 1) < 0 || dup2(fds[1], 2) < 0) _exit(126);
            close(fds[0]);
            if (limits.fileSize) {
                const rlimit limit{*limits.fileSize, *limits.fileSize};
                if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
            }
            // Groups go before the user: once the user is changed, the process may no longer have
            // the right to change its groups.
            if (limits.user && (setgroups(0, nullptr) != 0 || setresgid(*limits.user, *limits.user, *limits.user) != 0 ||
                                setresuid(*limits.user, *limits.user, *limits.user) != 0))
                _exit(126);
            execve(binary.c_str(), argv.data(), envp.data());
            _exit(127);
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end must go, or read() would never see the end of the errors.
    close(fds[1]);
    errors_ = fds[0];
}

Program::~Program() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (errors_ >= 0) close(errors_);
}

std::optional<std::string> Program::nextLine(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        // Looked at before the time, so a line already buffered is returned even with a limit of
        // 0.
        if (auto end = buffer_.find('\n'); end != std::string::npos) {
            std::string line = buffer_.substr(0, end);
            buffer_.erase(0, end + 1);
            all_ += line + "\n";
            return line;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return std::nullopt;
        pollfd p{errors_, POLLIN, 0};
        // A timeout or an interrupting signal goes round again, with the time left worked out
        // anew.
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
        char chunk[4096];
        const auto n = read(errors_, chunk, sizeof chunk);
        if (n <= 0) return std::nullopt;
        buffer_.append(chunk, static_cast<std::size_t>(n));
    }
}

bool Program::killNow() {
    kill(pid_, SIGKILL);
    // A child that had already exited keeps its own status through the kill, so reap() gives that
    // status instead of 128 + 9 = 137.
    return reap() == 128 + SIGKILL;
}

int Program::wait() {
    // Reading the errors to their end keeps a talkative program from blocking on the pipe.
    while (pid_ > 0 && nextLine(std::chrono::milliseconds(60000))) {
    }
    return reap();
}

int Program::reap() {
    if (pid_ <= 0) return -1;
    int status = 0;
    waitpid(pid_, &status, 0);
    // The system may reuse the number once it is waited for, so the destructor must not signal it.
    pid_ = -1;
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace ilavi::test
