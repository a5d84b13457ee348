/*
 * Loads a recording in two stages: the plain head is read and checked straight from the file, then
 * the remaining bytes are inflated and split into records. Both stages share one `File`, whose
 * position must stand just behind the metadata when the record stream starts. The format version
 * from the head decides the length limit and how a record's type is judged. Damage after the first
 * kept record ends the list, while exceeding the payload limit refuses the whole recording.
 */
#include "recorder/reader.h"

#include <algorithm>
#include <array>
#include <new>

#define ZLIB_CONST
#include <zlib.h>

#include "base/json.h"
#include "recorder/sample_codec.h"

namespace corvane::recorder {
namespace {

// Expands the rest of a file as it is asked for.
class RecordStream {
 public:
  // Negative window bits select raw DEFLATE, without a zlib header or checksum.
  explicit RecordStream(File& file) : file_(file) {
    if (inflateInit2(&zlib_, -MAX_WBITS) != Z_OK) {
      throw std::bad_alloc();
    }
  }
  // zlib's internal state points back at its `z_stream`, and `unread_` points into `expanded_`, so
  // a copy would refer to the wrong object.
  RecordStream(const RecordStream&) = delete;
  RecordStream& operator=(const RecordStream&) = delete;
  ~RecordStream() { inflateEnd(&zlib_); }

  // False when the stream ends or is damaged before `out` is full.
  bool read(std::span<uint8_t> out) {
    while (!out.empty()) {
      if (unread_.empty() && !expand_more()) {
        return false;
      }
      const size_t count = std::min(out.size(), unread_.size());
      std::ranges::copy(unread_.first(count), out.begin());
      unread_ = unread_.subspan(count);
      out = out.subspan(count);
    }
    return true;
  }

  // Whether the stream broke off at bytes that are no DEFLATE, rather than at an end or a cut.
  bool damaged() const { return result_ == Z_DATA_ERROR; }

 private:
  static constexpr size_t buffer_bytes = size_t{128} * 1024;

  // Called only once `unread_` is used up, since it overwrites the buffer behind it. It loops
  // because `inflate` may consume input without producing output yet.
  bool expand_more() {
    while (unread_.empty() && !ended_) {
      if (zlib_.avail_in == 0) {
        zlib_.next_in = compressed_.data();
        // A failed read counts as the end of the file. With no input left, `inflate` then reports
        // Z_BUF_ERROR, which ends the stream without marking it damaged.
        zlib_.avail_in = static_cast<uInt>(file_.read(compressed_).value_or(0));
      }
      zlib_.next_out = expanded_.data();
      zlib_.avail_out = static_cast<uInt>(expanded_.size());
      result_ = inflate(&zlib_, Z_NO_FLUSH);
      // Set before the output is taken, so bytes produced by the last call are still handed out.
      ended_ = result_ != Z_OK;
      unread_ = ByteView(expanded_).first(expanded_.size() - zlib_.avail_out);
    }
    return !unread_.empty();
  }

  File& file_;
  z_stream zlib_{};
  Bytes compressed_ = Bytes(buffer_bytes);
  Bytes expanded_ = Bytes(buffer_bytes);
  ByteView unread_;
  int result_ = Z_OK;
  bool ended_ = false;
};

Result<Bytes> read_exactly(File& file, size_t count) {
  Bytes bytes(count);
  if (TRY(file.read(bytes)) < count) {
    return fail("unexpected end of file");
  }
  return bytes;
}

Result<RecordingMeta> read_head(File& file) {
  const auto magic = read_exactly(file, recording_magic.size());
  if (!magic || as_text(*magic) != recording_magic) {
    return fail("not a GT7 recording");
  }
  const auto length = load_le<uint32_t>(TRY(read_exactly(file, sizeof(uint32_t))), 0);
  // Checked before the buffer is allocated, as the length comes from the file.
  if (length > max_meta_bytes) {
    return fail("corrupted recording header");
  }
  const Bytes text = TRY(read_exactly(file, length));
  auto meta = json::read<RecordingMeta>(as_text(text));
  if (!meta) {
    return fail("corrupted recording metadata: {}", meta.error());
  }
  if (meta->format_version != format_of(meta->game)) {
    return fail("unsupported recording version or game");
  }
  return meta;
}

Status check_sample(uint8_t type, ByteView payload) {
  if (type != sample_type) {
    return fail("invalid recording sample type");
  }
  TRY(decode_sample(as_text(payload)));
  return {};
}

// Nothing that the writer makes is out of order or longer than its format allows: such a record
// is where the stream was damaged, and what follows it cannot be found again. What came before is
// sound and kept; a recording damaged before its first record is refused.
Status read_records(File& file, ReplayLimits limits, LoadedRecording& recording) {
  const uint32_t format = recording.meta.format_version;
  const size_t max_length = format == packet_format ? max_packet_bytes : max_payload_bytes;
  std::vector<RecordingRecord>& records = recording.records;
  RecordStream stream(file);
  std::array<uint8_t, record_header_bytes> header{};
  size_t total_length = 0;
  // Turns a fault into success once a record has been kept; before that, the fault itself is the
  // result.
  const auto damaged = [&](Status why) -> Status {
    recording.damaged = !records.empty();
    return recording.damaged ? Status() : why;
  };
  // Counts records read, not records kept. Reaching the limit is a normal end.
  for (size_t count = 0; count < limits.records && stream.read(header); ++count) {
    const auto time_ms = load_le<uint32_t>(header, record_time_offset);
    const auto type = load_le<uint8_t>(header, record_type_offset);
    const auto length = load_le<uint16_t>(header, record_length_offset);
    if (length > max_length) {
      return damaged(fail(std::string(recording_damaged)));
    }
    total_length += length;
    if (total_length > limits.payload_bytes) {
      return fail("recording exceeds replay size limit");
    }
    // Compares with the last kept record; equal times pass. As a record exists here, the empty
    // status passed to `damaged` is never the reason for a refusal.
    if (!records.empty() && records.back().time_ms > time_ms) {
      return damaged({});
    }
    Bytes payload(length);
    if (!stream.read(payload)) {
      // An incomplete record is dropped, and the stream's state below tells a cut from damage.
      break;
    }
    if (format == sample_format) {
      if (Status sound = check_sample(type, payload); !sound) {
        return damaged(std::move(sound));
      }
      // GT7 packets with a type outside 1 to 4 match neither branch: they are skipped, but have
      // already counted towards both limits.
      records.push_back({std::move(payload), time_ms});
    } else if (type >= first_packet_type && type <= last_packet_type) {
      const auto variant = static_cast<protocol::PacketVariant>(type - first_packet_type);
      records.push_back({std::move(payload), time_ms, variant});
    }
  }
  recording.damaged = stream.damaged();
  return {};
}

}  // namespace

Result<LoadedRecording> read_recording(const Path& path, ReplayLimits limits) {
  File file = TRY(File::open(path));
  LoadedRecording recording;
  recording.meta = TRY(read_head(file));
  TRY(read_records(file, limits, recording));
  return recording;
}

}  // namespace corvane::recorder
