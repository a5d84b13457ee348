#include "export/csv.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "export/channel_table.h"

namespace corvane::lap_export {
namespace {

std::vector<ExportChannel> distinct_channels(std::span<const ExportedLap> laps) {
  std::vector<ExportChannel> columns;
  for (const ExportedLap& lap : laps) {
    for (ExportChannel& channel : motec_channel_table(lap.trace.channels)) {
      if (std::ranges::find(columns, channel.id, &ExportChannel::id) == columns.end()) {
        columns.push_back(std::move(channel));
      }
    }
  }
  return columns;
}

void append_titles(std::string& csv, std::span<const ExportChannel> columns) {
  csv += "Lap,Time (s)";
  for (const ExportChannel& column : columns) {
    csv += ',';
    csv += csv_escape(column.unit.empty() ? column.name
                                          : fmt::format("{} ({})", column.name, column.unit));
  }
  csv += '\n';
}

void append_lap(std::string& csv, const ExportedLap& lap, std::span<const ExportChannel> columns) {
  std::vector<std::span<const float>> values;
  for (const ExportChannel& column : columns) {
    values.push_back(
        analysis::trace_channel(lap.trace, column.id).value_or(std::span<const float>()));
  }
  for (size_t point = 0; point < lap.trace.time.size(); ++point) {
    csv += fmt::format("{},{}", lap.number, csv_number(lap.trace.time[point] / 1000));
    for (size_t i = 0; i < columns.size(); ++i) {
      csv += ',';
      if (point < values[i].size()) {
        csv += csv_number(columns[i].scale * values[i][point]);
      }
    }
    csv += '\n';
  }
}

}  // namespace

std::string export_laps_csv(const ExportContext& context, std::span<const ExportedLap> laps) {
  std::string csv = fmt::format("# Corvane lap export,{},{},{}\n", csv_escape(context.game),
                                csv_escape(context.car), csv_escape(context.track));
  const std::vector<ExportChannel> columns = distinct_channels(laps);
  append_titles(csv, columns);
  for (const ExportedLap& lap : laps) {
    append_lap(csv, lap, columns);
  }
  return csv;
}

std::string csv_number(float value) {
  if (!std::isfinite(value)) {
    return {};
  }
  std::string text = fmt::format("{:.4f}", value);
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') {
    text.pop_back();
  }
  return text == "-0" ? "0" : text;
}

std::string csv_escape(std::string_view text) {
  if (text.find_first_of("\",\r\n") == std::string_view::npos) {
    return std::string(text);
  }
  std::string quoted = "\"";
  for (const char character : text) {
    quoted.append(character == '"' ? 2 : 1, character);
  }
  return quoted + '"';
}

}  // namespace corvane::lap_export
