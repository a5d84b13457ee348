/*
 * Writes a ZIP archive front to back, one DEFLATE entry after another. Each entry gets a local
 * header with placeholder checksum and sizes, then its compressed data, and is finished by going
 * back to fill those in, so the output file must be seekable. `offset_` counts the bytes written
 * so far and gives each header its position; `written_` gathers what finish() needs for the
 * central directory. finish() comes last, as ZipReader finds entries through that directory.
 */
#include "backup/archive/zip_writer.h"

#include <array>
#include <limits>

#include <zlib.h>

#include "backup/archive/sha256_stream.h"
#include "backup/archive/zip_format.h"
#include "base/bytes.h"

namespace corvane::backup {
namespace {

constexpr size_t chunk_bytes = 65'536;
constexpr uint16_t zip64_local_extra_bytes = 4 + 16;
constexpr uint32_t regular_file_attributes = (zip::unix_regular | 0644) << 16;
constexpr uint16_t made_by = (zip::unix_host << 8) | zip::zip64_version;

bool needs_zip64(uint64_t value) {
  // The maximum itself counts as too large, because in a 32-bit field it means that the value is
  // in the ZIP64 data: 4,294,967,294 still fits, 4,294,967,295 does not.
  return value >= zip::marker32;
}

uint32_t field32(uint64_t value) {
  return needs_zip64(value) ? zip::marker32 : static_cast<uint32_t>(value);
}

// What the archive's own file does wrong is told as one text, whatever the system said.
Status output(Status done) {
  if (!done) {
    return fail("i/o error");
  }
  return {};
}

Status checked_add(uint64_t& total, uint64_t more) {
  if (more > std::numeric_limits<uint64_t>::max() - total) {
    return fail("archive size overflow");
  }
  total += more;
  return {};
}

}  // namespace

// One entry's DEFLATE stream, written through to the file.
class ZipWriter::Entry {
 public:
  explicit Entry(ZipWriter& writer) : writer_(writer) {
    // Negative window bits give raw DEFLATE without zlib's header and trailer, as ZIP requires. A
    // constructor cannot return a Status, so a failed start is kept in `ok_` and reported by
    // pump().
    ok_ = deflateInit2(&stream_, writer.level_, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) ==
          Z_OK;
  }
  ~Entry() {
    if (ok_) {
      deflateEnd(&stream_);
    }
  }
  // zlib's internal state points back at its z_stream, so a copy at another address would not
  // work.
  Entry(const Entry&) = delete;
  Entry& operator=(const Entry&) = delete;

  // zlib may hold back output from feed(), so the data and compressed() are complete only after
  // close().
  Status feed(ByteView bytes) { return pump(bytes, Z_NO_FLUSH); }
  Status close() { return pump({}, Z_FINISH); }

  uint32_t crc() const { return crc_; }
  uint64_t expanded() const { return expanded_; }
  uint64_t compressed() const { return compressed_; }

 private:
  Status pump(ByteView bytes, int flush) {
    if (!ok_) {
      return fail("cannot start DEFLATE compression");
    }
    // zlib answers 0 for a null buffer, whatever the running value.
    if (!bytes.empty()) {
      crc_ = static_cast<uint32_t>(crc32_z(crc_, bytes.data(), bytes.size()));
    }
    TRY(checked_add(expanded_, bytes.size()));
    stream_.next_in = const_cast<Bytef*>(bytes.data());
    stream_.avail_in = static_cast<uInt>(bytes.size());
    std::array<uint8_t, chunk_bytes> out;
    int status = Z_OK;
    // A full output buffer means more may be waiting, so the loop runs again. If nothing was left
    // after all, the next call gives Z_BUF_ERROR and no output, which ends the loop without an
    // error. Z_FINISH also repeats until the stream's end is written.
    do {
      stream_.next_out = out.data();
      stream_.avail_out = static_cast<uInt>(out.size());
      status = deflate(&stream_, flush);
      if (status == Z_STREAM_ERROR) {
        return fail("DEFLATE compression failed");
      }
      const size_t produced = out.size() - stream_.avail_out;
      TRY(output(writer_.file_.write(ByteView(out.data(), produced))));
      TRY(checked_add(compressed_, produced));
      TRY(checked_add(writer_.offset_, produced));
    } while (stream_.avail_out == 0 || (flush == Z_FINISH && status != Z_STREAM_END));
    return {};
  }

  ZipWriter& writer_;
  z_stream stream_{};
  bool ok_ = false;
  uint32_t crc_ = 0;
  uint64_t expanded_ = 0;
  uint64_t compressed_ = 0;
};

// An invalid `level` is not noticed here; it makes deflateInit2() fail when an entry is started.
ZipWriter::ZipWriter(File file, int level) : file_(std::move(file)), level_(level) {}

Status ZipWriter::begin_entry(std::string_view name) {
  Bytes header;
  append_le<uint32_t>(header, zip::local_header_signature);
  append_le<uint16_t>(header, zip::zip64_version);
  append_le<uint16_t>(header, zip::flag_utf8);
  append_le<uint16_t>(header, zip::method_deflate);
  append_le<uint16_t>(header, zip::epoch_dos_time);
  append_le<uint16_t>(header, zip::epoch_dos_date);
  append_le<uint32_t>(header, 0);  // CRC-32, filled in by end_entry()
  // The sizes are not known yet, so the 32-bit fields hold markers even for small entries and the
  // real values go in the extra field. Its length is thus fixed and can be patched in place.
  append_le<uint32_t>(header, zip::marker32);
  append_le<uint32_t>(header, zip::marker32);
  append_le<uint16_t>(header, static_cast<uint16_t>(name.size()));
  append_le<uint16_t>(header, zip64_local_extra_bytes);
  append(header, as_bytes(name));
  append_le<uint16_t>(header, zip::zip64_extra_id);
  append_le<uint16_t>(header, 16);
  append_le<uint64_t>(header, 0);  // expanded size
  append_le<uint64_t>(header, 0);  // compressed size
  TRY(output(file_.write(header)));
  return checked_add(offset_, header.size());
}

Status ZipWriter::end_entry(Written entry) {
  Bytes crc;
  append_le<uint32_t>(crc, entry.crc);
  Bytes sizes;
  append_le<uint64_t>(sizes, entry.expanded);
  append_le<uint64_t>(sizes, entry.compressed);
  // Skips the fixed header, the name and the extra field's 4-byte id and length. For "a" at offset
  // 0 that is 30 + 1 + 4 = 35; the 16 bytes of sizes end at 51, where the data starts.
  const uint64_t sizes_at = entry.header_offset + zip::local_header_size + entry.name.size() + 4;
  TRY(output(file_.seek(entry.header_offset + 14)));
  TRY(output(file_.write(crc)));
  TRY(output(file_.seek(sizes_at)));
  TRY(output(file_.write(sizes)));
  // Back to the end, or the next header would overwrite this entry's data.
  TRY(output(file_.seek(offset_)));
  written_.push_back(std::move(entry));
  return {};
}

Result<ZipWriter::Copied> ZipWriter::add_file(std::string_view name, const Path& source,
                                              uint64_t max_bytes) {
  // Opened before the header is written, so a missing source leaves the archive as it was.
  File input = TRY(File::open(source));
  const uint64_t header_offset = offset_;
  TRY(begin_entry(name));
  Entry entry(*this);
  Sha256Stream digest;
  std::vector<uint8_t> buffer(chunk_bytes);
  // Going over the limit is not an error here: reading stops, the entry is completed, and a
  // returned size above `max_bytes` tells the caller. With a limit of 100,000 and full reads it
  // stops at 131,072. A file of exactly the limit is read once more to find its end.
  while (entry.expanded() <= max_bytes) {
    const size_t got = TRY(input.read(buffer));
    if (got == 0) {
      break;
    }
    digest.feed(ByteView(buffer.data(), got));
    TRY(entry.feed(ByteView(buffer.data(), got)));
  }
  TRY(entry.close());
  TRY(end_entry(
      {std::string(name), entry.crc(), entry.compressed(), entry.expanded(), header_offset}));
  return Copied{entry.expanded(), digest.hex()};
}

// Empty content still produces a short DEFLATE stream, written by close().
Status ZipWriter::add_bytes(std::string_view name, ByteView content) {
  const uint64_t header_offset = offset_;
  TRY(begin_entry(name));
  Entry entry(*this);
  TRY(entry.feed(content));
  TRY(entry.close());
  return end_entry(
      {std::string(name), entry.crc(), entry.compressed(), entry.expanded(), header_offset});
}

Result<uint64_t> ZipWriter::finish() {
  const uint64_t directory_offset = offset_;
  Bytes directory;
  for (const Written& entry : written_) {
    // Takes just the values that do not fit in 32 bits, in the order apply_zip64_extra() reads
    // them: expanded, compressed, offset. The fixed header has compressed before expanded.
    Bytes extra;
    if (needs_zip64(entry.expanded)) {
      append_le<uint64_t>(extra, entry.expanded);
    }
    if (needs_zip64(entry.compressed)) {
      append_le<uint64_t>(extra, entry.compressed);
    }
    if (needs_zip64(entry.header_offset)) {
      append_le<uint64_t>(extra, entry.header_offset);
    }
    append_le<uint32_t>(directory, zip::central_header_signature);
    append_le<uint16_t>(directory, made_by);
    append_le<uint16_t>(directory, zip::zip64_version);
    append_le<uint16_t>(directory, zip::flag_utf8);
    append_le<uint16_t>(directory, zip::method_deflate);
    append_le<uint16_t>(directory, zip::epoch_dos_time);
    append_le<uint16_t>(directory, zip::epoch_dos_date);
    append_le<uint32_t>(directory, entry.crc);
    append_le<uint32_t>(directory, field32(entry.compressed));
    append_le<uint32_t>(directory, field32(entry.expanded));
    append_le<uint16_t>(directory, static_cast<uint16_t>(entry.name.size()));
    // `extra` holds the values alone; the 4 more bytes are the id and length added below, so one
    // value gives 8 + 4 = 12.
    append_le<uint16_t>(directory, static_cast<uint16_t>(extra.empty() ? 0 : extra.size() + 4));
    append_le<uint16_t>(directory, 0);  // comment
    append_le<uint16_t>(directory, 0);  // disk
    append_le<uint16_t>(directory, 0);  // internal attributes
    append_le<uint32_t>(directory, regular_file_attributes);
    append_le<uint32_t>(directory, field32(entry.header_offset));
    append(directory, as_bytes(entry.name));
    if (!extra.empty()) {
      append_le<uint16_t>(directory, zip::zip64_extra_id);
      append_le<uint16_t>(directory, static_cast<uint16_t>(extra.size()));
      append(directory, extra);
    }
  }
  const uint64_t count = written_.size();
  const uint64_t directory_size = directory.size();
  const bool zip64 =
      count >= zip::marker16 || needs_zip64(directory_offset) || needs_zip64(directory_size);
  Bytes end;
  if (zip64) {
    uint64_t record_offset = directory_offset;
    TRY(checked_add(record_offset, directory_size));
    append_le<uint32_t>(end, zip::zip64_end_record_signature);
    // This field leaves out the signature and itself: 56 - 12 = 44.
    append_le<uint64_t>(end, zip::zip64_end_record_size - 12);
    append_le<uint16_t>(end, made_by);
    append_le<uint16_t>(end, zip::zip64_version);
    append_le<uint32_t>(end, 0);
    append_le<uint32_t>(end, 0);
    append_le<uint64_t>(end, count);
    append_le<uint64_t>(end, count);
    append_le<uint64_t>(end, directory_size);
    append_le<uint64_t>(end, directory_offset);
    append_le<uint32_t>(end, zip::zip64_locator_signature);
    append_le<uint32_t>(end, 0);
    append_le<uint64_t>(end, record_offset);
    append_le<uint32_t>(end, 1);
  }
  // With ZIP64 all four fields hold markers, even where a value would fit, so that readers turn to
  // the ZIP64 record. Without it the count is below 65,535 and the cast loses nothing.
  const auto count16 = static_cast<uint16_t>(zip64 ? zip::marker16 : count);
  append_le<uint32_t>(end, zip::end_record_signature);
  append_le<uint16_t>(end, 0);
  append_le<uint16_t>(end, 0);
  append_le<uint16_t>(end, count16);
  append_le<uint16_t>(end, count16);
  append_le<uint32_t>(end, zip64 ? zip::marker32 : field32(directory_size));
  append_le<uint32_t>(end, zip64 ? zip::marker32 : field32(directory_offset));
  append_le<uint16_t>(end, 0);
  TRY(output(file_.write(directory)));
  TRY(output(file_.write(end)));
  TRY(checked_add(offset_, directory.size()));
  TRY(checked_add(offset_, end.size()));
  // The archive's size is returned only after a successful sync; by then `offset_` counts the
  // directory and end records too.
  TRY(output(file_.sync()));
  return offset_;
}

}  // namespace corvane::backup
