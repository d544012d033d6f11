// Preloaded into the program by the kill tests: kills the process with SIGKILL at the Nth call
// of fsync or fdatasync, or of a write to a store (counted from the moment a file appears), just
// before the call or just after it returns, as a power cut or a crash could. Settings come
// from the environment:
//   ILAVI_SYNC_ARM=FILE    count only once FILE exists (the test's script makes it)
//   ILAVI_SYNC_WRITES=1    count the writes to the stores' files too (a name with ".sqlite" in
//                          it, the log's index aside: it is made again from the log)
//   ILAVI_SYNC_KILL=N      kill at the Nth counted call; without it nothing is killed
//   ILAVI_SYNC_AFTER=1     kill after that call instead of before it
//   ILAVI_SYNC_LOG=FILE    append one line per counted call: its number, what it was, the file
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/types.h>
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

// The file behind `fd`, or "?".
void fileOf(int fd, char (&target)[512]) {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t len = ::readlink(link, target, sizeof target - 1);
    if (len > 0) {
        target[len] = '\0';
    } else {
        std::strcpy(target, "?");
    }
}

void note(long n, const char* what, const char* file) {
    const char* path = std::getenv("ILAVI_SYNC_LOG");
    if (!path) return;
    char line[600];
    const int size = std::snprintf(line, sizeof line, "%ld %s %s\n", n, what, file);
    const int out = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (out < 0) return;
    if (::write(out, line, static_cast<size_t>(size)) < 0) {
    }
    ::close(out);
}

// Counts the call and kills the process if it is the one; `call` makes the real call.
template <typename Call>
auto counting(const char* what, int fd, bool onlyStores, Call call) {
    if (!isArmed()) return call();
    char file[512];
    fileOf(fd, file);
    if (onlyStores && (std::strstr(file, ".sqlite") == nullptr || std::strstr(file, "-shm") != nullptr)) return call();
    const long n = ++counted;
    note(n, what, file);
    const bool kill = n == setting("ILAVI_SYNC_KILL");
    const bool after = setting("ILAVI_SYNC_AFTER") != 0;
    if (kill && !after) ::kill(::getpid(), SIGKILL);
    const auto result = call();
    if (kill && after) ::kill(::getpid(), SIGKILL);
    return result;
}

template <typename Fn>
Fn real(const char* name) {
    return reinterpret_cast<Fn>(::dlsym(RTLD_NEXT, name));
}

bool writesCount() {
    static const bool on = setting("ILAVI_SYNC_WRITES") != 0;
    return on;
}

}  // namespace

extern "C" int fsync(int fd) {
    static const auto call = real<int (*)(int)>("fsync");
    return counting("fsync", fd, false, [&] { return call(fd); });
}

extern "C" int fdatasync(int fd) {
    static const auto call = real<int (*)(int)>("fdatasync");
    return counting("fdatasync", fd, false, [&] { return call(fd); });
}

extern "C" ssize_t pwrite64(int fd, const void* buf, size_t count, off64_t offset) {
    static const auto call = real<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
    if (!writesCount()) return call(fd, buf, count, offset);
    return counting("write", fd, true, [&] { return call(fd, buf, count, offset); });
}

extern "C" ssize_t write(int fd, const void* buf, size_t count) {
    static const auto call = real<ssize_t (*)(int, const void*, size_t)>("write");
    // The program's errors go out through write too: only a store's file is worth the look.
    if (!writesCount() || fd <= 2) return call(fd, buf, count);
    return counting("write", fd, true, [&] { return call(fd, buf, count); });
}
