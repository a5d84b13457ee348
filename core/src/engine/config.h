#pragma once

#include <cstdint>
#include <optional>

#include "base/file.h"
#include "engine/settings.h"

namespace corvane::engine {

struct EngineConfig {
  EngineSettings settings;
  // Without it nothing is stored or recorded, and learned tracks last as long as the session.
  std::optional<Path> data_dir;
  uint16_t gt7_receive_port = 33740;
  uint16_t gt7_send_port = 33739;
  bool auto_record = false;
};

}  // namespace corvane::engine
