#pragma once

#include <algorithm>
#include <array>
#include <string_view>

// What an engineer may ask of the driver's engine. Which methods cross the link is in each
// method's row, "bridge/method_policy.h".
namespace corvane::remote {

// The engine commands that an engineer may send to the driver's engine.
inline constexpr std::array<std::string_view, 10> engineer_commands = {
    "requestSnapshot", "setReference",  "setStoredReference", "setSectors",      "resetSession",
    "startRecording",  "stopRecording", "trackRename",        "trackSetSectors", "trackDuplicate",
};

template <size_t N>
bool listed(const std::array<std::string_view, N>& table, std::string_view method) {
  return std::ranges::find(table, method) != table.end();
}

}  // namespace corvane::remote
