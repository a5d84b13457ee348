/*
 * Reads ZIP archives: opening a reader loads the whole central directory into a list of entries,
 * and each entry can then be opened as a stream that decompresses piece by piece. Sizes, CRC and
 * method come from the central directory, and the local header serves only to find where the data
 * begins. Streams borrow the reader's file and seek before each read, so they do not depend on
 * where the file was left. Damage in the data shows up while reading, and the CRC is settled only
 * at the end of the stream.
 */
#include "backup/archive/zip_reader.h"

#include <array>
#include <limits>

#include <zlib.h>

#include "backup/archive/zip_format.h"
#include "base/bytes.h"

namespace corvane::backup {
namespace {

constexpr size_t input_chunk_bytes = 65'536;

// The buffer is allocated before anything is read, so callers first make sure that `count` is a
// small constant or lies within the file.
Result<Bytes> read_at(File& file, uint64_t offset, uint64_t count) {
  TRY(file.seek(offset));
  Bytes bytes(count);
  if (TRY(file.read(bytes)) != count) {
    return fail("unexpected end of file");
  }
  return bytes;
}

// Subtracts instead of adding, because offset + count could wrap for values taken from a damaged
// file. With a limit of 100, offset 90 and count 20 fail, as 20 exceeds the 10 that are left.
bool fits(uint64_t offset, uint64_t count, uint64_t limit) {
  return offset <= limit && count <= limit - offset;
}

// Replaces the 32-bit fields that hold the ZIP64 marker by the values of the ZIP64 extra field,
// in the order that the format gives them.
Status apply_zip64_extra(ByteView extra, ZipEntry& entry, bool expanded_marked,
                         bool compressed_marked, bool offset_marked) {
  ByteReader reader(extra);
  // An extra field starts with a 2-byte ID and a 2-byte length. The condition guarantees these
  // four bytes, so the two reads below can be dereferenced; a shorter rest is passed over.
  while (reader.rest().size() >= 4) {
    const auto id = *reader.read_le<uint16_t>();
    const auto length = *reader.read_le<uint16_t>();
    const auto data = reader.take(length);
    if (!data) {
      return fail("damaged extra field");
    }
    if (id != zip::zip64_extra_id) {
      continue;
    }
    ByteReader fields(*data);
    for (auto [marked, value] : {std::pair{expanded_marked, &entry.expanded_size},
                                 std::pair{compressed_marked, &entry.compressed_size},
                                 std::pair{offset_marked, &entry.header_offset}}) {
      // An unmarked value takes no room in the extra field, so nothing may be consumed for it. If
      // only the offset is marked, the first 8 bytes are the offset.
      if (!marked) {
        continue;
      }
      const auto field = fields.read_le<uint64_t>();
      if (!field) {
        return fail("damaged ZIP64 extra field");
      }
      *value = *field;
    }
    return {};
  }
  // Without the extra field the marker 0xFFFFFFFF would be taken for a real size or offset.
  if (expanded_marked || compressed_marked || offset_marked) {
    return fail("missing ZIP64 extra field");
  }
  return {};
}

}  // namespace

// Lives on the heap and stays at one address, since zlib's internal state points back to the
// z_stream that it was set up with. Moving an EntryStream moves only the pointer.
struct EntryStream::State {
  File* file = nullptr;
  ZipEntry entry;
  uint64_t next_offset = 0;
  // Bytes not yet read from the file. Input that was read but not yet inflated is counted in
  // stream.avail_in instead.
  uint64_t compressed_left = 0;
  uint32_t crc = 0;
  // Set only once inflateInit2() succeeded, so that the destructor ends no stream that was never
  // started.
  bool inflating = false;
  bool done = false;
  z_stream stream{};
  std::array<uint8_t, input_chunk_bytes> input{};

  ~State() {
    if (inflating) {
      inflateEnd(&stream);
    }
  }

  // Overwrites the whole input buffer, so it may be called only when zlib has used up the last
  // chunk. 150,000 compressed bytes arrive as 65,536, 65,536 and 18,928.
  Result<size_t> fill_input() {
    const uint64_t want = std::min<uint64_t>(compressed_left, input.size());
    TRY(file->seek(next_offset));
    const size_t got = TRY(file->read(std::span(input.data(), want)));
    if (got != want) {
      return fail("unexpected end of file in entry data");
    }
    next_offset += got;
    compressed_left -= got;
    return got;
  }

  // `done` is set only when both checks pass; until then a further read() does not report a normal
  // end.
  Status finish() {
    if (compressed_left != 0) {
      return fail("compressed data ends before its declared size");
    }
    if (crc != entry.crc) {
      return fail("CRC-32 mismatch");
    }
    done = true;
    return {};
  }

  Result<size_t> read_stored(std::span<uint8_t> buffer) {
    const uint64_t want = std::min<uint64_t>(compressed_left, buffer.size());
    // read() turns empty buffers away, so zero means that the data is used up. The CRC is
    // therefore checked by the call after the last byte: a caller has to read until it gets 0 to
    // learn of a mismatch.
    if (want == 0) {
      TRY(finish());
      return 0;
    }
    TRY(file->seek(next_offset));
    const size_t got = TRY(file->read(buffer.first(want)));
    if (got != want) {
      return fail("unexpected end of file in entry data");
    }
    next_offset += got;
    compressed_left -= got;
    crc = static_cast<uint32_t>(crc32_z(crc, buffer.data(), got));
    return got;
  }

  Result<size_t> read_deflated(std::span<uint8_t> buffer) {
    stream.next_out = buffer.data();
    // The cap also keeps the value within zlib's uInt, which is narrower than size_t on 64-bit
    // systems.
    stream.avail_out = static_cast<uInt>(std::min<size_t>(buffer.size(), input_chunk_bytes));
    while (true) {
      if (stream.avail_in == 0 && compressed_left > 0) {
        stream.avail_in = static_cast<uInt>(TRY(fill_input()));
        stream.next_in = input.data();
      }
      const int status = inflate(&stream, Z_NO_FLUSH);
      const auto produced = static_cast<size_t>(stream.next_out - buffer.data());
      // `produced` counts from the start of the buffer, yet no byte enters the CRC twice: the loop
      // goes round again only when nothing was produced.
      crc = static_cast<uint32_t>(crc32_z(crc, buffer.data(), produced));
      if (status == Z_STREAM_END) {
        if (stream.avail_in != 0) {
          return fail("data follows the DEFLATE stream");
        }
        // Unlike stored data, the last bytes are handed out only after the CRC was found right.
        TRY(finish());
        return produced;
      }
      // Z_BUF_ERROR means that zlib could make no progress. It is fatal only when neither the
      // buffer nor the file has input left; otherwise the next round refills.
      if (status == Z_BUF_ERROR && stream.avail_in == 0 && compressed_left == 0) {
        return fail("DEFLATE stream is truncated");
      }
      if (status != Z_OK && status != Z_BUF_ERROR) {
        return fail("damaged DEFLATE stream: {}", stream.msg ? stream.msg : "unknown error");
      }
      // zlib may consume input without giving output, for instance while it reads code tables.
      // Returning 0 then would look like the end of the entry.
      if (produced > 0) {
        return produced;
      }
    }
  }
};

EntryStream::EntryStream(std::unique_ptr<State> state) : state_(std::move(state)) {}
// Defaulted here and not in a header because unique_ptr needs the complete State to delete it.
EntryStream::EntryStream(EntryStream&&) noexcept = default;
EntryStream& EntryStream::operator=(EntryStream&&) noexcept = default;
EntryStream::~EntryStream() = default;

Result<size_t> EntryStream::read(std::span<uint8_t> buffer) {
  if (state_->done || buffer.empty()) {
    return 0;
  }
  if (state_->entry.method == zip::method_stored) {
    return state_->read_stored(buffer);
  }
  return state_->read_deflated(buffer);
}

Result<ZipReader> ZipReader::open(File file) {
  const uint64_t size = TRY(file.size());
  ZipReader reader(std::move(file), size);
  TRY(reader.read_directory());
  return reader;
}

Status ZipReader::read_directory() {
  if (size_ < zip::end_record_size) {
    return fail("file is too short");
  }
  // The end record must be the very last 22 bytes, so an archive with a comment after it is not
  // recognised.
  const uint64_t end_at = size_ - zip::end_record_size;
  const Bytes end = TRY(read_at(file_, end_at, zip::end_record_size));
  if (load_le<uint32_t>(end, 0) != zip::end_record_signature) {
    return fail("no end of central directory record at the end of the file");
  }
  uint64_t count = load_le<uint16_t>(end, 10);
  uint64_t directory_size = load_le<uint32_t>(end, 12);
  uint64_t directory_offset = load_le<uint32_t>(end, 16);
  uint64_t limit = end_at;
  // One marker is enough to turn to the ZIP64 record, which then supplies all three values.
  if (count == zip::marker16 || load_le<uint16_t>(end, 8) == zip::marker16 ||
      directory_size == zip::marker32 || directory_offset == zip::marker32) {
    // Keeps the subtraction below from wrapping.
    if (end_at < zip::zip64_locator_size) {
      return fail("missing ZIP64 locator");
    }
    const Bytes locator =
        TRY(read_at(file_, end_at - zip::zip64_locator_size, zip::zip64_locator_size));
    if (load_le<uint32_t>(locator, 0) != zip::zip64_locator_signature) {
      return fail("missing ZIP64 locator");
    }
    const auto record_at = load_le<uint64_t>(locator, 8);
    if (!fits(record_at, zip::zip64_end_record_size, end_at)) {
      return fail("ZIP64 end record lies outside the file");
    }
    const Bytes record = TRY(read_at(file_, record_at, zip::zip64_end_record_size));
    if (load_le<uint32_t>(record, 0) != zip::zip64_end_record_signature) {
      return fail("missing ZIP64 end record");
    }
    count = load_le<uint64_t>(record, 32);
    directory_size = load_le<uint64_t>(record, 40);
    directory_offset = load_le<uint64_t>(record, 48);
    // The directory must now end before the ZIP64 record, which itself lies before the ordinary
    // end record.
    limit = record_at;
  }
  if (!fits(directory_offset, directory_size, limit)) {
    return fail("central directory lies outside the file");
  }
  // Every header takes at least 46 bytes, so the count cannot ask for more than the bytes hold.
  if (count > directory_size / zip::central_header_size) {
    return fail("central directory is too small for its entries");
  }
  directory_offset_ = directory_offset;
  const Bytes directory = TRY(read_at(file_, directory_offset, directory_size));
  ByteReader reader(directory);
  entries_.reserve(count);
  for (uint64_t i = 0; i < count; ++i) {
    const auto fixed = reader.take(zip::central_header_size);
    if (!fixed || load_le<uint32_t>(*fixed, 0) != zip::central_header_signature) {
      return fail("damaged central directory header");
    }
    ZipEntry entry;
    entry.flags = load_le<uint16_t>(*fixed, 8);
    entry.method = load_le<uint16_t>(*fixed, 10);
    entry.crc = load_le<uint32_t>(*fixed, 16);
    entry.compressed_size = load_le<uint32_t>(*fixed, 20);
    entry.expanded_size = load_le<uint32_t>(*fixed, 24);
    entry.header_offset = load_le<uint32_t>(*fixed, 42);
    const auto name = reader.take(load_le<uint16_t>(*fixed, 28));
    const auto extra = reader.take(load_le<uint16_t>(*fixed, 30));
    const auto comment = reader.take(load_le<uint16_t>(*fixed, 32));
    if (!name || !extra || !comment) {
      return fail("damaged central directory header");
    }
    // Copied, as the view points into `directory`, which goes away when this method returns.
    entry.name = std::string(as_text(*name));
    TRY(apply_zip64_extra(*extra, entry, entry.expanded_size == zip::marker32,
                          entry.compressed_size == zip::marker32,
                          entry.header_offset == zip::marker32));
    entries_.push_back(std::move(entry));
  }
  return {};
}

// Compares exactly, letter case included, and gives the first match if a name occurs twice.
std::optional<size_t> ZipReader::find(std::string_view name) const {
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].name == name) {
      return i;
    }
  }
  return std::nullopt;
}

Result<EntryStream> ZipReader::open_entry(size_t index) {
  if (index >= entries_.size()) {
    return fail("no such entry");
  }
  const ZipEntry& entry = entries_[index];
  if ((entry.flags & zip::flag_encrypted) != 0) {
    return fail("encrypted entries are not supported");
  }
  if (entry.method != zip::method_stored && entry.method != zip::method_deflate) {
    return fail("unsupported compression method {}", entry.method);
  }
  // Headers and data have to lie before the central directory, a tighter bound than the end of the
  // file.
  if (!fits(entry.header_offset, zip::local_header_size, directory_offset_)) {
    return fail("local header lies outside the file");
  }
  const Bytes header = TRY(read_at(file_, entry.header_offset, zip::local_header_size));
  if (load_le<uint32_t>(header, 0) != zip::local_header_signature) {
    return fail("damaged local header");
  }
  // The name and extra lengths must come from the local header, since its extra field may differ
  // from the central one. A header at 100 with a 13-byte name and no extra field puts the data at
  // 143.
  const uint64_t data_at = entry.header_offset + zip::local_header_size +
                           load_le<uint16_t>(header, 26) + load_le<uint16_t>(header, 28);
  if (!fits(data_at, entry.compressed_size, directory_offset_)) {
    return fail("entry data lies outside the file");
  }
  auto state = std::make_unique<EntryStream::State>();
  // Borrowed from this reader: the reader must neither be moved nor destroyed while the stream is
  // in use.
  state->file = &file_;
  state->entry = entry;
  state->next_offset = data_at;
  state->compressed_left = entry.compressed_size;
  if (entry.method == zip::method_deflate) {
    // Negative window bits select raw DEFLATE, as ZIP data has no zlib header or checksum around
    // it.
    if (inflateInit2(&state->stream, -MAX_WBITS) != Z_OK) {
      return fail("cannot start DEFLATE decompression");
    }
    state->inflating = true;
  }
  return EntryStream(std::move(state));
}

}  // namespace corvane::backup
