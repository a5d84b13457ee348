#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "base/file.h"
#include "engine/settings.h"
#include "source/udp_socket.h"

namespace corvane::engine {

struct EngineConfig {
  EngineSettings settings;
  // Without it nothing is stored or recorded, and learned tracks last as long as the session.
  std::optional<Path> data_dir;
  uint16_t gt7_receive_port = 33740;
  uint16_t gt7_send_port = 33739;
  // Where a search for the console asks. Empty for every local network.
  std::vector<source::Ipv4Address> gt7_search_addresses;
  bool auto_record = false;
};

}  // namespace corvane::engine
