/*
 * Reads archive entries and disk files to their end while counting the bytes that arrive, so that
 * a size is confirmed by reading. read_entry gives the content itself, while hash_entry and
 * hash_file work through a fixed buffer and keep a running SHA-256.
 */
#include "backup/archive/entry_readers.h"

#include <limits>

#include "backup/archive/sha256_stream.h"

namespace corvane::backup {
namespace {

constexpr size_t read_step = 65'536;

}  // namespace

Result<Bytes> read_entry(ZipReader& zip, size_t index, uint64_t cap) {
  EntryStream stream = TRY(zip.open_entry(index));
  const uint64_t expanded = zip.entries()[index].expanded_size;
  if (expanded > cap) {
    return fail("ZIP entry exceeds read limit");
  }
  // One byte of room beyond the stated size lets an entry that yields too much show itself: with
  // 10 stated, an 11th byte makes the total 11 and the comparison below fails.
  Bytes content(expanded + 1);
  uint64_t total = 0;
  while (total < content.size()) {
    const size_t got = TRY(stream.read(std::span(content).subspan(total)));
    if (got == 0) {
      break;
    }
    total += got;
  }
  if (total != expanded) {
    return fail("truncated ZIP entry");
  }
  content.resize(total);
  return content;
}

Result<std::string> hash_entry(ZipReader& zip, size_t index, uint64_t declared_size) {
  EntryStream stream = TRY(zip.open_entry(index));
  Sha256Stream digest;
  Bytes buffer(read_step);
  uint64_t total = 0;
  while (true) {
    const auto got = stream.read(buffer);
    if (!got) {
      return fail("corrupt ZIP entry: {}", got.error());
    }
    if (*got == 0) {
      break;
    }
    // Written as a subtraction because the sum itself could wrap around.
    if (*got > std::numeric_limits<uint64_t>::max() - total) {
      return fail("entry size overflow");
    }
    total += *got;
    if (total > declared_size) {
      return fail("ZIP entry expands beyond declared size");
    }
    digest.feed(ByteView(buffer.data(), *got));
  }
  if (total != declared_size) {
    return fail("truncated ZIP entry");
  }
  return digest.hex();
}

Result<FileDigest> hash_file(const Path& path, uint64_t max_bytes, Bytes* kept) {
  File file = TRY(File::open(path));
  Sha256Stream digest;
  Bytes buffer(read_step);
  FileDigest result;
  while (true) {
    const size_t got = TRY(file.read(buffer));
    if (got == 0) {
      break;
    }
    if (got > std::numeric_limits<uint64_t>::max() - result.size) {
      return fail("file size overflow");
    }
    result.size += got;
    if (result.size > max_bytes) {
      return fail("file exceeds backup size limit");
    }
    digest.feed(ByteView(buffer.data(), got));
    if (kept != nullptr) {
      // Appended after the limit check, so a call adds at most `max_bytes` bytes; a failed call
      // may leave part of the file here.
      append(*kept, ByteView(buffer.data(), got));
    }
  }
  result.sha256 = digest.hex();
  return result;
}

}  // namespace corvane::backup
