// The addresses a phone on the same network can open: for a wildcard host (0.0.0.0, ::) the
// machine's own non-loopback addresses, otherwise the host itself.
#pragma once

#include <string>
#include <vector>

namespace ilavi::board {

// "http://ADDR:PORT/" (https with `tls`) for each address the listener at `host` is reached at.
std::vector<std::string> reachableUrls(const std::string& host, int port, bool tls);

// The machine's non-loopback addresses (IPv4 first), as text.
std::vector<std::string> ownAddresses(bool withIpv6);

}  // namespace ilavi::board
