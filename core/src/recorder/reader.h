#pragma once

#include <cstdint>
#include <vector>

#include "base/file.h"
#include "protocol/packet_variant.h"
#include "recorder/format.h"

namespace corvane::recorder {

inline constexpr size_t max_meta_bytes = size_t{1024} * 1024;

// What bounds the memory of a replay. Skipped records count towards both.
struct ReplayLimits {
  // Three hours at 60 a second. Further records are ignored.
  size_t records = 648'000;
  // A recording with more is refused.
  size_t payload_bytes = size_t{256} * 1024 * 1024;
};

struct RecordingRecord {
  Bytes payload;
  uint32_t time_ms = 0;
  // Of a GT7 packet; it says nothing about a sample.
  protocol::PacketVariant variant{};
};

inline constexpr std::string_view recording_damaged = "the recording is damaged";

struct LoadedRecording {
  RecordingMeta meta;
  // Their times never decrease, and every sample among them can be decoded.
  std::vector<RecordingRecord> records;
  // The records end where the stream was damaged.
  bool damaged = false;
};

// Loads a whole recording. A stream that is cut short or damaged, as after a crash, is no error:
// it gives the complete records before the damage, and says whether it met damage rather than an
// end. A recording damaged before its first record is refused with `recording_damaged` or the
// fault of that record. A pipe or a device is refused with `not_a_regular_file` before anything
// is read from it.
Result<LoadedRecording> read_recording(const Path& path, ReplayLimits limits = {});

}  // namespace corvane::recorder
