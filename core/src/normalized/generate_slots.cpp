// Run by the build: generate-slots CHANNELS_JSON SLOTS_HEADER

#include <cstdio>

#include "base/file.h"
#include "base/text.h"
#include "normalized/channel_def.h"

namespace corvane::normalized {
namespace {

// "motion.gLateral" becomes "motion_g_lateral".
std::string constant_name(std::string_view id) {
  // Dots are replaced first, then each capital gets an underscore before it is lowered, so
  // "connection.psIp" becomes "connection_ps_ip".
  std::string name;
  for (const char letter : replace_all(id, ".", "_")) {
    if (letter >= 'A' && letter <= 'Z') {
      name += '_';
    }
    name += letter;
  }
  return to_ascii_lower(name);
}

// Writes the slot constants and their count, but no table. The channels are numbered after the
// series are spelled out, so each member of a series has its own slot, and inserting a member
// moves the later constants up by one.
Status generate(const Path& source, const Path& header) {
  const auto channels = TRY(read_channel_file(TRY(read_file(source))));
  std::string constants;
  for (size_t slot = 0; slot < channels.size(); ++slot) {
    constants +=
        fmt::format("inline constexpr size_t {} = {};\n", constant_name(channels[slot].id), slot);
  }
  return write_file(header, fmt::format(R"(// Generated from data/channels.json.
#pragma once

#include <cstddef>

namespace corvane::normalized {{
inline constexpr size_t channel_count = {};
}}

namespace corvane::slot {{
{}}}
)",
                                        channels.size(), constants));
}

}  // namespace
}  // namespace corvane::normalized

// Two paths and the program's name make 3. The exit code is 1 on a wrong count as well as on a
// failed read or write.
int main(int argc, char** argv) {
  const corvane::Status status = argc == 3 ? corvane::normalized::generate(argv[1], argv[2])
                                           : corvane::fail("usage: generate-slots JSON HEADER");
  if (!status) {
    fmt::print(stderr, "{}\n", status.error());
  }
  return status ? 0 : 1;
}
