/*
 * Converts a lap's samples and trace to and from the blobs that the pending journal keeps, and
 * works out which session and lap a message concerns. Absent data is null both ways, while a blob
 * that does not decode fails the read instead of passing for absent data.
 */
#include "engine/storage/message.h"

#include "analysis/trace_blob.h"
#include "storage/sample_blob.h"

namespace corvane::engine {
namespace storage_msg {

void json_write(json::Writer& writer, const LapSamples& samples) {
  if (samples.list) {
    writer.value(storage::encode_lap_samples(*samples.list));
  } else {
    writer.null();
  }
}

Status json_read(const json::Value& value, LapSamples& samples) {
  // Leaves `samples.list` as it was, so null means absent only when the caller passes a fresh
  // value.
  if (value.is_null()) {
    return {};
  }
  samples.list = storage::decode_lap_samples(TRY(json::from_value<Bytes>(value)));
  return samples.list ? Status() : fail("invalid pending samples");
}

void json_write(json::Writer& writer, const AnalysedTrace& trace) {
  if (trace.pair) {
    writer.value(std::pair(analysis::encode_trace_blob(trace.pair->first), trace.pair->second));
  } else {
    writer.null();
  }
}

Status json_read(const json::Value& value, AnalysedTrace& trace) {
  if (value.is_null()) {
    return {};
  }
  using Journaled = std::pair<Bytes, analysis::LapAnalysis>;
  auto [blob, lap_analysis] = TRY(json::from_value<Journaled>(value));
  auto decoded = analysis::decode_trace_blob(blob);
  if (!decoded) {
    return fail("invalid pending trace");
  }
  trace.pair.emplace(std::move(*decoded), std::move(lap_analysis));
  return {};
}

}  // namespace storage_msg

WriteTarget target_of(const StorageMsg& message) {
  WriteTarget target;
  std::visit(
      [&](const auto& write) {
        // Decided at compile time for each alternative: Barrier and Tell have no `id`, so the
        // default "storage" stays.
        if constexpr (requires { write.id; }) {
          target.session_id = write.id;
        }
      },
      message);
  if (const auto* lap = std::get_if<storage_msg::Lap>(&message)) {
    target.lap_id = lap->lap.lap_id;
  }
  return target;
}

}  // namespace corvane::engine
