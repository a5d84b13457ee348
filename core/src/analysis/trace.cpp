/*
 * Looks up a trace's channels by name and writes the trace as JSON, one array of numbers per
 * channel beside the shared time column.
 */
#include "analysis/trace.h"

#include <algorithm>
#include <set>

namespace corvane::analysis {
namespace {

// Widened, so that the page's doubles hold exactly the values that were recorded.
void write_column(json::Writer& writer, std::string_view name, std::span<const float> values) {
  writer.key(name);
  writer.begin_array();
  for (const float value : values) {
    writer.number(static_cast<double>(value));
  }
  writer.end_array();
}

}  // namespace

std::optional<std::span<const float>> trace_channel(const LapTrace& trace, std::string_view name) {
  const auto found = std::ranges::find(trace.channels, name, &TraceChannel::name);
  if (found == trace.channels.end()) {
    return std::nullopt;
  }
  // A view into the trace, which must outlive it.
  return found->values;
}

json::Raw trace_json(const LapTrace& trace) {
  json::Writer writer;
  writer.begin_object();
  writer.key("channels");
  writer.begin_object();
  // A channel given twice has its later column.
  std::set<std::string_view> written;
  // Going backwards meets the later column first, and insert() then refuses the earlier one. Given
  // a, b and a again, the second a is written, then b.
  for (auto channel = trace.channels.rbegin(); channel != trace.channels.rend(); ++channel) {
    if (written.insert(channel->name).second) {
      write_column(writer, channel->name, channel->values);
    }
  }
  writer.end_object();
  writer.member("hz", trace_rate_hz);
  write_column(writer, "t", trace.time);
  writer.end_object();
  return {writer.take()};
}

}  // namespace corvane::analysis
