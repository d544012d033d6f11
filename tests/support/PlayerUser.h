// For tests of a data folder the player may not write in. Permissions do not hold for root, so a
// test run as root hands the folder to nobody and opens it as nobody.
#pragma once

#include <grp.h>
#include <sys/types.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

namespace ilavi::test {

// The user the game runs as in such a test: nobody under root, else the test's own.
inline std::optional<uid_t> playerUser() {
    return geteuid() == 0 ? std::optional<uid_t>(65534) : std::nullopt;
}

// Gives `dir` and everything in it to that user, and lets it through `root`, the test's folder
// that holds it. False when it cannot.
inline bool handToPlayer(const std::filesystem::path& root, const std::filesystem::path& dir) {
    const auto user = playerUser();
    if (!user) return true;
    std::error_code ec;
    std::filesystem::permissions(root, std::filesystem::perms(0711), ec);
    bool ok = !ec && chown(dir.c_str(), *user, *user) == 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir, ec))
        ok = ok && chown(e.path().c_str(), *user, *user) == 0;
    return ok && !ec;
}

// Becomes that user, in a child process about to open the folder. False when it cannot.
inline bool becomePlayer() {
    const auto user = playerUser();
    return !user || (setgroups(0, nullptr) == 0 && setresgid(*user, *user, *user) == 0 &&
                     setresuid(*user, *user, *user) == 0);
}

}  // namespace ilavi::test
