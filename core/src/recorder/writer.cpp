/*
 * Writes a recording as an uncompressed head followed by one deflate stream of records.
 * RecordingWriter lays out the head and each record, while Stream compresses the bytes and passes
 * them to the file in pieces. The first failed file write sticks in the stream, so later calls
 * return it without writing. The stream has to be ended once, by finish or else by the destructor.
 */
#include "recorder/writer.h"

#include <array>
#include <new>
#include <tuple>

#define ZLIB_CONST
#include <zlib.h>

#include "base/json.h"

namespace corvane::recorder {

// Compresses into a file. It stays where it was made, since zlib points back at its stream.
class RecordingWriter::Stream {
 public:
  explicit Stream(File file) : file_(std::move(file)) {
    constexpr int memory_level = 8;
    // Negative window bits select raw deflate, with neither a zlib header nor a checksum. A reader
    // has to inflate with negative window bits too.
    if (deflateInit2(&zlib_, Z_BEST_SPEED, Z_DEFLATED, -MAX_WBITS, memory_level,
                     Z_DEFAULT_STRATEGY) != Z_OK) {
      throw std::bad_alloc();
    }
  }
  Stream(const Stream&) = delete;
  Stream& operator=(const Stream&) = delete;
  ~Stream() { deflateEnd(&zlib_); }

  Status write(ByteView bytes) { return compress(bytes, Z_NO_FLUSH); }
  // Makes everything written so far readable from the file.
  Status flush() { return compress({}, Z_SYNC_FLUSH); }
  Status end() { return compress({}, Z_FINISH); }

 private:
  Status compress(ByteView bytes, int flush_mode) {
    // Bytes written behind a hole would decode to nonsense.
    TRY(health_);
    zlib_.next_in = bytes.data();
    zlib_.avail_in = static_cast<uInt>(bytes.size());
    // A full buffer means that zlib may hold more output, so the loop goes on until a pass leaves
    // room. With 70,000 bytes to come, the passes yield 32,768, 32,768 and 4,464. By then the
    // input is used up as well, so zlib needs nothing of the caller's bytes after the return.
    do {
      zlib_.next_out = buffer_.data();
      zlib_.avail_out = static_cast<uInt>(buffer_.size());
      deflate(&zlib_, flush_mode);
      if (const size_t produced = buffer_.size() - zlib_.avail_out; produced > 0) {
        health_ = file_.write(ByteView(buffer_).first(produced));
      }
    } while (health_ && zlib_.avail_out == 0);
    return health_;
  }

  File file_;
  Status health_;
  // Zeroed so that zlib finds null allocator hooks and uses its own.
  z_stream zlib_{};
  std::array<uint8_t, size_t{32} * 1024> buffer_{};
};

Result<RecordingWriter> RecordingWriter::create(const Path& path, const RecordingMeta& meta) {
  const std::string text = json::write(meta);
  Bytes head;
  append(head, as_bytes(recording_magic));
  // The length counts the JSON text alone: 40 bytes of it are announced as 28 00 00 00. The head
  // goes to the file before a Stream exists and so stays uncompressed.
  append_le(head, static_cast<uint32_t>(text.size()));
  append(head, as_bytes(text));

  File file = TRY(File::create(path));
  TRY(file.write(head));
  return RecordingWriter(std::make_unique<Stream>(std::move(file)));
}

RecordingWriter::RecordingWriter(std::unique_ptr<Stream> stream) : stream_(std::move(stream)) {}

RecordingWriter::RecordingWriter(RecordingWriter&& other) noexcept = default;

RecordingWriter::~RecordingWriter() {
  if (stream_) {
    // A destructor has no way to return the error; callers who need it use finish. The pointer is
    // null after a move or a finish, so the stream is not ended twice.
    std::ignore = stream_->end();
  }
}

Status RecordingWriter::write_record(uint32_t time_ms, uint8_t type, ByteView payload) {
  // Checked before anything is written, so a refusal leaves no header without its payload, and the
  // length is not cut when narrowed to 16 bits below.
  if (payload.size() > max_payload_bytes) {
    return fail("recording sample exceeds size limit");
  }
  std::array<uint8_t, record_header_bytes> header{};
  store_le(header, record_time_offset, time_ms);
  store_le(header, record_type_offset, type);
  store_le(header, record_length_offset, static_cast<uint16_t>(payload.size()));
  TRY(stream_->write(header));
  TRY(stream_->write(payload));
  ++records_written_;
  // Flushes after records 600, 1200 and so on. A failed flush is returned as the failure of the
  // record that triggered it.
  return records_written_ % records_per_flush == 0 ? stream_->flush() : Status();
}

Status RecordingWriter::finish() && {
  // Taking the stream out of the member leaves the destructor nothing to end. The temporary owner
  // destroys it, and with it the file, once the result of end() is known.
  return std::exchange(stream_, nullptr)->end();
}

}  // namespace corvane::recorder
