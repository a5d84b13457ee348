#pragma once

#include <cstdint>
#include <memory>

#include "base/file.h"
#include "recorder/format.h"

namespace corvane::recorder {

// A crash loses fewer records than this: ten seconds of GT7.
inline constexpr uint64_t records_per_flush = 600;

// A recording being written. One that is dropped without finish() still tries to end its file.
class RecordingWriter {
 public:
  // Creates or empties the file and writes its head.
  static Result<RecordingWriter> create(const Path& path, const RecordingMeta& meta);

  RecordingWriter(RecordingWriter&& other) noexcept;
  RecordingWriter& operator=(RecordingWriter&& other) = delete;
  ~RecordingWriter();

  // A payload beyond `max_payload_bytes` is refused and leaves the file sound. After any other
  // failure the writer is of no further use.
  Status write_record(uint32_t time_ms, uint8_t type, ByteView payload);

  // Ends the stream and closes the file.
  Status finish() &&;

 private:
  class Stream;

  explicit RecordingWriter(std::unique_ptr<Stream> stream);

  std::unique_ptr<Stream> stream_;
  uint64_t records_written_ = 0;
};

}  // namespace corvane::recorder
