#pragma once

#include <span>
#include <string>
#include <string_view>

// Proves that two apps number the telemetry channels alike, so that values may travel by slot:
// FNV-1a 64 over each channel id in catalogue order, each followed by a line feed, as 16
// lower-case hex digits. Only the ids count.
namespace corvane::remote {

std::string registry_fingerprint(std::span<const std::string_view> ids);
// Of this app's channel catalogue; computed once.
const std::string& registry_fingerprint();

}  // namespace corvane::remote
