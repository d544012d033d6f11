/*
 * Works out which URLs reach a listener from its host, port and TLS setting. reachableUrls asks
 * ownAddresses for the machine's interfaces only when the host is a wildcard; a specific host goes
 * into its URL as it was given.
 */
#include "server/Addresses.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <algorithm>

namespace ilavi::board {

std::vector<std::string> ownAddresses(bool withIpv6) {
    std::vector<std::string> v4, v6;
    ifaddrs* all = nullptr;
    if (getifaddrs(&all) != 0) return {};
    for (ifaddrs* a = all; a; a = a->ifa_next) {
        // An interface may be listed without an address, so the null test has to come before
        // sa_family is read below.
        if (!a->ifa_addr || !(a->ifa_flags & IFF_UP) || (a->ifa_flags & IFF_LOOPBACK)) continue;
        char text[INET6_ADDRSTRLEN] = {};
        if (a->ifa_addr->sa_family == AF_INET) {
            inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(a->ifa_addr)->sin_addr, text, sizeof text);
            v4.emplace_back(text);
        } else if (withIpv6 && a->ifa_addr->sa_family == AF_INET6) {
            const auto* in6 = reinterpret_cast<sockaddr_in6*>(a->ifa_addr);
            if (IN6_IS_ADDR_LINKLOCAL(&in6->sin6_addr)) continue;  // needs a zone a browser cannot take
            inet_ntop(AF_INET6, &in6->sin6_addr, text, sizeof text);
            v6.emplace_back(text);
        }
    }
    freeifaddrs(all);
    // std::unique drops only neighbouring duplicates, hence the sort first. Each family is sorted
    // apart so that IPv4 still leads after the join.
    for (auto* list : {&v4, &v6}) {
        std::sort(list->begin(), list->end());
        list->erase(std::unique(list->begin(), list->end()), list->end());
    }
    v4.insert(v4.end(), v6.begin(), v6.end());
    return v4;
}

std::vector<std::string> reachableUrls(const std::string& host, int port, bool tls) {
    std::vector<std::string> hosts;
    if (host == "0.0.0.0" || host == "::") {
        hosts = ownAddresses(host == "::");
        if (hosts.empty()) hosts.push_back("127.0.0.1");
    } else {
        hosts.push_back(host);
    }
    std::vector<std::string> urls;
    for (const auto& h : hosts) {
        // A colon marks an IPv6 literal, which needs brackets to keep its own colons apart from
        // the one before the port.
        const bool v6 = h.find(':') != std::string::npos;
        urls.push_back(std::string(tls ? "https" : "http") + "://" + (v6 ? "[" + h + "]" : h) + ":" +
                       std::to_string(port) + "/");
    }
    return urls;
}

}  // namespace ilavi::board
