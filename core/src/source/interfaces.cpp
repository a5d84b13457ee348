/*
 * Lists the machine's usable IPv4 interfaces from the system's own list, then sorts them by how
 * likely a game is behind them. Sorting looks at the name first, to tell virtual interfaces, and
 * at the address range second.
 */
#include "source/interfaces.h"

#include <algorithm>
#include <bit>
#include <memory>

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

namespace corvane::source {
namespace {

constexpr std::string_view virtual_prefixes[] = {"docker",  "br-", "veth",      "virbr",  "vmnet",
                                                 "vboxnet", "lxc", "lxd",       "podman", "tun",
                                                 "tap",     "wg",  "tailscale", "zt"};

// Declared in order of preference: `rank_interfaces` sorts by these values, so moving an
// enumerator changes the ranking.
enum class Network : uint8_t { home, private_range, other, link_local };

Network network_of(Ipv4Address address) {
  const uint8_t first = address.octets[0];
  const uint8_t second = address.octets[1];
  if (first == 192 && second == 168) {
    return Network::home;
  }
  if (first == 10 || (first == 172 && second >= 16 && second <= 31)) {
    return Network::private_range;
  }
  return first == 169 && second == 254 ? Network::link_local : Network::other;
}

bool is_virtual(const LocalInterface& interface) {
  return std::ranges::any_of(virtual_prefixes, [&](std::string_view prefix) {
    return interface.name.starts_with(prefix);
  });
}

Ipv4Address address_of(const sockaddr* address) {
  return std::bit_cast<Ipv4Address>(reinterpret_cast<const sockaddr_in*>(address)->sin_addr);
}

}  // namespace

std::vector<LocalInterface> local_interfaces() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) {
    return {};
  }
  const std::unique_ptr<ifaddrs, void (*)(ifaddrs*)> owner(list, freeifaddrs);

  std::vector<LocalInterface> interfaces;
  for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
    // An entry can come without an address. The flag test passes only with IFF_UP set and
    // IFF_LOOPBACK clear.
    if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET ||
        (entry->ifa_flags & (IFF_UP | IFF_LOOPBACK)) != IFF_UP) {
      continue;
    }
    LocalInterface interface{.name = entry->ifa_name, .address = address_of(entry->ifa_addr)};
    // On Linux this field shares its storage with the peer address of a point-to-point link, so
    // the flag must be checked before it is read as a broadcast address.
    if ((entry->ifa_flags & IFF_BROADCAST) != 0 && entry->ifa_broadaddr != nullptr) {
      interface.broadcast = address_of(entry->ifa_broadaddr);
    }
    interfaces.push_back(std::move(interface));
  }
  rank_interfaces(interfaces);
  return interfaces;
}

void rank_interfaces(std::vector<LocalInterface>& interfaces) {
  // False sorts before true, so a physical interface with a link-local address still precedes a
  // container bridge in a home range. Equal ones keep the system's order.
  std::ranges::stable_sort(interfaces, {}, [](const LocalInterface& interface) {
    return std::pair(is_virtual(interface), network_of(interface.address));
  });
}

}  // namespace corvane::source
