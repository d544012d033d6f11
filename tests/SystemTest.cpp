// Random draws, the addresses the game may hand to the system, and the reachability rules.
#include "platform/system/DesktopSystem.h"
#include "platform/system/Random.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <array>
#include <climits>
#include <cstring>
#include <vector>

namespace ilavi {
namespace {

TEST(SystemRandom, StaysInHalfOpenRangeAndReachesBothEnds) {
    // The upper end is exclusive, so {0, 1} holds the single value 0, which sets both flags at
    // once. The last two ranges touch the limits of int, where a careless sum would overflow.
    const struct {
        int min, max;
    } ranges[] = {{0, 1}, {0, 2}, {0, 81}, {-5, 5}, {INT_MIN, INT_MIN + 3}, {INT_MAX - 3, INT_MAX}};
    // A fixed seed makes each run draw the same numbers, so a failure can be repeated.
    Random random(12345);
    for (auto r : ranges) {
        bool sawMin = false, sawLast = false;
        // Enough draws even for 81 values: the chance of missing a given one 5000 times is
        // (80/81)^5000, about e^-62.
        for (int i = 0; i < 5000; ++i) {
            int n = random.range(r.min, r.max);
            ASSERT_GE(n, r.min);
            ASSERT_LT(n, r.max);
            sawMin |= n == r.min;
            sawLast |= n == r.max - 1;
        }
        EXPECT_TRUE(sawMin && sawLast) << r.min << ".." << r.max;
    }
    // The width of this range is 2^32 - 1, more than an int can hold. No lower check is needed, as
    // no int lies below INT_MIN.
    for (int i = 0; i < 100; ++i) {
        int n = random.range(INT_MIN, INT_MAX);
        ASSERT_LT(n, INT_MAX);
    }
    // An empty or reversed range gives its lower argument back.
    EXPECT_EQ(random.range(7, 7), 7);
    EXPECT_EQ(random.range(7, 3), 7);
}

TEST(SystemRandom, DrawsAreRoughlyUniform) {
    Random random(2024);
    std::array<int, 16> counts{};
    const int draws = 160000;
    for (int i = 0; i < draws; ++i) ++counts[random.range(0, 16)];
    double chi2 = 0;
    // 160000 draws over 16 values make 10000 for each.
    const double expected = draws / 16.0;
    // A count that is off by 100 adds 100 * 100 / 10000 = 1 to the sum, so small deviations hardly
    // matter and large ones grow with their square.
    for (int c : counts) chi2 += (c - expected) * (c - expected) / expected;
    EXPECT_LT(chi2, 37.7) << "chi-square with 15 degrees of freedom, p = 0.001";

    // Two generators with the same seed must stay in step draw by draw.
    Random a(99), b(99);
    for (int i = 0; i < 50; ++i) ASSERT_EQ(a.range(0, 1000), b.range(0, 1000));
}

TEST(SystemUrl, HandsOnlyWebAndFileAddressesToTheOpener) {
    // An address passes when it begins with one of the three schemes, in any letter case, and has
    // something after it. The refused ones begin otherwise, end at the scheme, or hold a space, a
    // line break or the control character 0x7f.
    const struct {
        const char* url;
        bool opened;
    } cases[] = {
        {"https://example.com/gizlilik", true},
        {"http://example.com", true},
        {"HTTPS://EXAMPLE.COM", true},
        {"file:///usr/share/doc/index.html", true},
        {"https://example.com/?q=%C4%B0l&a=b#x", true},
        {"", false},
        {"https://", false},
        {"https:/example.com", false},
        {"ftp://example.com", false},
        {"javascript:alert(1)", false},
        {"mailto:a@example.com", false},
        {"--help", false},
        {"-https://example.com", false},
        {" https://example.com", false},
        {"https://example.com --new-window", false},
        {"https://example.com\n--help", false},
        {"https://exa\x7fmple.com", false},
        {"httpsx://example.com", false},
    };
    for (const auto& c : cases) {
        std::vector<std::vector<std::string>> launched;
        // The launcher is replaced by one that notes its arguments and reports success, so the
        // test starts no program.
        DesktopSystem system([&](const std::vector<std::string>& argv) {
            launched.push_back(argv);
            return true;
        });
        // Printed through PrintToString so that line breaks and control characters are readable in
        // a failure message.
        EXPECT_EQ(system.openUrl(c.url), c.opened) << testing::PrintToString(c.url);
        if (c.opened) {
            ASSERT_EQ(launched.size(), 1u);
            // The program and the address, with the address as one argument: the & and # of a
            // query neither split nor shorten it.
            ASSERT_EQ(launched[0].size(), 2u);
            EXPECT_EQ(launched[0][1], c.url);
        } else {
            // A refused address must not get as far as the launcher, whatever openUrl() returns.
            EXPECT_TRUE(launched.empty()) << testing::PrintToString(c.url);
        }
    }

    // Here the address is acceptable and the launch fails, and the caller has to learn of it.
    DesktopSystem failing([](const std::vector<std::string>&) { return false; });
    EXPECT_FALSE(failing.openUrl("https://example.com"));
}

// One getifaddrs entry, built by hand.
struct FakeInterface {
    // Zeroed, so ifa_next is null and an entry is a list of one until a test links it to another.
    ifaddrs entry{};
    // Large enough and suitably aligned for both address families, which the casts below depend
    // on.
    sockaddr_storage addr{};

    // The entry points into its own addr member, so an object must stay where it was built: in a
    // copy the pointer would still lead to the original.
    FakeInterface(unsigned flags, int family, const char* ip) {
        // The field is a plain char pointer, hence the cast; the literal behind it must not be
        // written to.
        entry.ifa_name = const_cast<char*>("test0");
        entry.ifa_flags = flags;
        if (family == AF_INET) {
            auto* a = reinterpret_cast<sockaddr_in*>(&addr);
            a->sin_family = AF_INET;
            inet_pton(AF_INET, ip, &a->sin_addr);
        } else if (family == AF_INET6) {
            auto* a = reinterpret_cast<sockaddr_in6*>(&addr);
            a->sin6_family = AF_INET6;
            inet_pton(AF_INET6, ip, &a->sin6_addr);
        } else {
            addr.ss_family = static_cast<sa_family_t>(family);
        }
        // A negative family stands for an interface without an address, which getifaddrs reports
        // as a null ifa_addr.
        entry.ifa_addr = family < 0 ? nullptr : reinterpret_cast<sockaddr*>(&addr);
    }
};

TEST(SystemNetwork, ReachableOnlyThroughARunningInterfaceWithARoutableAddress) {
    const unsigned live = IFF_UP | IFF_RUNNING;
    // Each refused case differs from a usable interface in its flags or its address, so a failure
    // points at the rule that broke.
    const struct {
        const char* what;
        unsigned flags;
        int family;
        const char* ip;
        bool reachable;
    } cases[] = {
        {"wired IPv4", live, AF_INET, "192.168.1.20", true},
        {"IPv6 global", live, AF_INET6, "2001:db8::1", true},
        {"loopback", live | IFF_LOOPBACK, AF_INET, "127.0.0.1", false},
        {"loopback IPv6", live | IFF_LOOPBACK, AF_INET6, "::1", false},
        {"down", IFF_RUNNING, AF_INET, "192.168.1.20", false},
        {"up, no carrier", IFF_UP, AF_INET, "192.168.1.20", false},
        {"self-assigned IPv4", live, AF_INET, "169.254.3.4", false},
        {"IPv6 link-local only", live, AF_INET6, "fe80::1", false},
        {"no address", live, -1, nullptr, false},
        {"link-layer entry", live, AF_UNIX, nullptr, false},
    };
    for (const auto& c : cases) {
        FakeInterface one(c.flags, c.family, c.ip);
        EXPECT_EQ(DesktopSystem::hasUsableInterface(&one.entry), c.reachable) << c.what;
    }
    // A null list means no interfaces at all.
    EXPECT_FALSE(DesktopSystem::hasUsableInterface(nullptr));

    // Any usable entry in the list is enough, wherever it is.
    FakeInterface lo(live | IFF_LOOPBACK, AF_INET, "127.0.0.1");
    FakeInterface linkLocal(live, AF_INET6, "fe80::2");
    FakeInterface wifi(live, AF_INET, "10.0.0.7");
    // The list is now loopback, then link-local. The Wi-Fi entry exists but is not linked yet, so
    // nothing usable is found.
    lo.entry.ifa_next = &linkLocal.entry;
    EXPECT_FALSE(DesktopSystem::hasUsableInterface(&lo.entry));
    // Appending it last makes the walk pass two unusable entries before it reaches 10.0.0.7.
    linkLocal.entry.ifa_next = &wifi.entry;
    EXPECT_TRUE(DesktopSystem::hasUsableInterface(&lo.entry));
}

TEST(SystemNetwork, OverrideDecidesTheAnswer) {
    DesktopSystem system([](const std::vector<std::string>&) { return true; });
    // Both answers are forced in turn, because the real state of the machine running the test is
    // unknown and could agree with one of them by chance.
    system.setNetworkOverride(false);
    EXPECT_FALSE(system.networkReachable());
    system.setNetworkOverride(true);
    EXPECT_TRUE(system.networkReachable());
}

}  // namespace
}  // namespace ilavi
