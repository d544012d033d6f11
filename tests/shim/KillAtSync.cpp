// Preloaded into the program by the kill tests: kills the process with SIGKILL at the Nth call
// of fsync or fdatasync (counted from the moment a file appears), just before the call or
// just after it returns, as a power cut or a crash could. Settings come from the environment:
//   ILAVI_SYNC_ARM=FILE    count only once FILE exists (the test's script makes it)
//   ILAVI_SYNC_KILL=N      kill at the Nth counted call; without it nothing is killed
//   ILAVI_SYNC_AFTER=1     kill after that call instead of before it
//   ILAVI_SYNC_LOG=FILE    append one line per counted call: its number and the file synced
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

std::atomic<bool> armed{false};
std::atomic<long> counted{0};

long setting(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::strtol(v, nullptr, 10) : 0;
}

bool isArmed() {
    if (armed) return true;
    const char* arm = std::getenv("ILAVI_SYNC_ARM");
    if (arm && ::access(arm, F_OK) != 0) return false;
    armed = true;
    return true;
}

void note(long n, int fd) {
    const char* path = std::getenv("ILAVI_SYNC_LOG");
    if (!path) return;
    char link[64], target[512] = "?";
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t len = ::readlink(link, target, sizeof target - 1);
    if (len > 0) target[len] = '\0';
    char line[600];
    const int size = std::snprintf(line, sizeof line, "%ld %s\n", n, target);
    const int out = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (out < 0) return;
    if (::write(out, line, static_cast<size_t>(size)) < 0) {
    }
    ::close(out);
}

template <typename Fn>
int sync(const char* name, int fd) {
    static Fn real = reinterpret_cast<Fn>(::dlsym(RTLD_NEXT, name));
    if (!isArmed()) return real(fd);
    const long n = ++counted;
    note(n, fd);
    const bool kill = n == setting("ILAVI_SYNC_KILL");
    const bool after = setting("ILAVI_SYNC_AFTER") != 0;
    if (kill && !after) ::kill(::getpid(), SIGKILL);
    const int result = real(fd);
    if (kill && after) ::kill(::getpid(), SIGKILL);
    return result;
}

using SyncFn = int (*)(int);

}  // namespace

extern "C" int fsync(int fd) { return sync<SyncFn>("fsync", fd); }
extern "C" int fdatasync(int fd) { return sync<SyncFn>("fdatasync", fd); }
