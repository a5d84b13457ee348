#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/file.h"
#include "base/json/describe.h"

// What `app_info` tells the page about this build, and `storage_info` about its data folder; the
// page's copy of these records is generated.
namespace corvane::bridge {

// One of GT7's packet formats, and whether this build reads it.
struct ProtocolSupport {
  std::string packet;
  size_t size = 0;
  bool supported = true;
};
JSON_RECORD(ProtocolSupport, (packet, size, supported))

// The texts are views of constants that live as long as the program.
struct AppInfo {
  std::string_view app_version;
  std::vector<ProtocolSupport> protocol_support;
  std::string_view car_database_version;
  size_t car_count = 0;
  size_t channel_count = 0;
  Path data_dir;
  std::string_view platform;
};
JSON_RECORD(AppInfo, (app_version, protocol_support, car_database_version, car_count, channel_count,
                      data_dir, platform))

struct StorageInfo {
  int64_t recordings_bytes = 0;
  int64_t sessions = 0;
  Path data_dir;
};
JSON_RECORD(StorageInfo, (recordings_bytes, sessions, data_dir))

}  // namespace corvane::bridge
