#pragma once

#include <span>
#include <string>
#include <vector>

#include "analysis/trace.h"

namespace corvane::lap_export {

// How a trace channel is presented in exported files.
struct ExportChannel {
  std::string id;
  std::string name;
  std::string short_name;  // At most seven characters.
  std::string unit;
  float scale = 1;  // From the trace's unit to `unit`.
};

// One entry for each channel, in order. The main channels get the names that analysis software
// looks for; the others keep the catalogue's label, or else their id.
std::vector<ExportChannel> motec_channel_table(std::span<const analysis::TraceChannel> channels);

}  // namespace corvane::lap_export
