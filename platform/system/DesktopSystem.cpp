// Desktop system services: web pages through the user's opener, reachability from getifaddrs.
#include "platform/system/DesktopSystem.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>

// Starts the desktop's opener as a child process for an address, and judges from the local
// interfaces alone whether a network is there, sending nothing. openUrl checks the address and
// passes it to spawn_, which is spawnAndTrack unless the constructor was given another function.
// Started pids wait in children_ until reapFinished collects them, before the next start or at
// destruction.
extern char** environ;

namespace ilavi {
namespace {

#ifdef __APPLE__
constexpr const char* kOpener = "open";
#else
constexpr const char* kOpener = "xdg-open";
#endif

bool usableAddress(const sockaddr* addr) {
    if (addr->sa_family == AF_INET) {
        uint32_t ip = ntohl(reinterpret_cast<const sockaddr_in*>(addr)->sin_addr.s_addr);
        // 0.0.0.0 and 169.254/16 (self-assigned when no network answered) reach nothing.
        return ip != 0 && (ip >> 16) != 0xA9FE && (ip >> 24) != 127;
    }
    if (addr->sa_family == AF_INET6) {
        const in6_addr& ip = reinterpret_cast<const sockaddr_in6*>(addr)->sin6_addr;
        // Every interface that is up has a link-local address, network or not.
        return !IN6_IS_ADDR_UNSPECIFIED(&ip) && !IN6_IS_ADDR_LOOPBACK(&ip) && !IN6_IS_ADDR_LINKLOCAL(&ip);
    }
    return false;
}

}  // namespace

// The lambda holds this, so the object must stay at its address while spawn_ can be called.
DesktopSystem::DesktopSystem() : spawn_([this](const std::vector<std::string>& argv) { return spawnAndTrack(argv); }) {}

DesktopSystem::DesktopSystem(Spawner spawn) : spawn_(std::move(spawn)) {}

DesktopSystem::~DesktopSystem() { reapFinished(); }

bool DesktopSystem::canQuit() const { return true; }

void DesktopSystem::askToKeepStores() {}

bool DesktopSystem::openUrl(const std::string& url) {
    if (!isOpenableUrl(url)) {
        std::fprintf(stderr, "ilavi: not opening an address that is not a web page or file\n");
        return false;
    }
    return spawn_({kOpener, url});
}

bool DesktopSystem::spawnAndTrack(const std::vector<std::string>& argv) {
    reapFinished();
    std::vector<char*> args;
    // These pointers lead into argv's strings, which must outlive the spawn call; no shell splits
    // them, so an & in an address stays literal.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    // The handler must not read the game's terminal.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    // Zero means a child was started, not that the page opened.
    int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        std::fprintf(stderr, "ilavi: could not start %s\n", args[0]);
        return false;
    }
    children_.push_back(pid);
    return true;
}

// Handlers usually exit at once after passing the address on; collect them without waiting.
void DesktopSystem::reapFinished() {
    // waitpid gives 0 for a child still running, which stays listed; a collected pid or an error
    // (-1) drops the entry.
    std::erase_if(children_, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

bool DesktopSystem::networkReachable() {
    if (override_) return *override_;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool reachable = hasUsableInterface(list);
    freeifaddrs(list);
    return reachable;
}

bool DesktopSystem::hasUsableInterface(const ifaddrs* list) {
    for (const ifaddrs* i = list; i; i = i->ifa_next) {
        // getifaddrs may list an interface without an address, and usableAddress would dereference
        // the null.
        if (!i->ifa_addr) continue;
        unsigned flags = i->ifa_flags;
        if (!(flags & IFF_UP) || !(flags & IFF_RUNNING) || (flags & IFF_LOOPBACK)) continue;
        if (usableAddress(i->ifa_addr)) return true;
    }
    return false;
}

}  // namespace ilavi
