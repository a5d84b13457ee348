#pragma once

#include <optional>
#include <string>
#include <vector>

#include "source/udp_socket.h"

namespace corvane::source {

struct LocalInterface {
  std::string name;
  Ipv4Address address;
  std::optional<Ipv4Address> broadcast;
};

// This machine's IPv4 interfaces that are up, without loopback, ranked by `rank_interfaces`.
std::vector<LocalInterface> local_interfaces();

// Puts first the interface through which a game is most likely reached: the home network before
// other networks, and both before containers, virtual machines and tunnels.
void rank_interfaces(std::vector<LocalInterface>& interfaces);

}  // namespace corvane::source
