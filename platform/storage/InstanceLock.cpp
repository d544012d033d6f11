#include "platform/storage/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace ilavi {

// flock: the system lets go of it when the process ends, even by kill -9, so no stale lock
// outlives a crash.
std::unique_ptr<InstanceLock> InstanceLock::acquire(const std::string& dataDir) {
    const std::string file = (std::filesystem::path(dataDir) / "instance.lock").string();
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        std::fprintf(stderr, "ilavi: cannot make the data folder's lock (%s); not guarding against a second game\n",
                     std::strerror(errno));
        return std::unique_ptr<InstanceLock>(new InstanceLock(-1));
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        ::close(fd);
        if (held) return nullptr;
        return std::unique_ptr<InstanceLock>(new InstanceLock(-1));
    }
    return std::unique_ptr<InstanceLock>(new InstanceLock(fd));
}

InstanceLock::~InstanceLock() {
    if (handle_ >= 0) ::close(handle_);
}

}  // namespace ilavi
