/*
 * Checks a ZIP archive's framing from its last 22 bytes inwards, without decompressing anything.
 * check_zip_structure() takes the directory's position from the end record, or from the ZIP64
 * record it leads to, bounds it, then walks the central headers one by one. The walk also collects
 * where the entries' compressed data lies. Those ranges feed the final scan, which refuses stray
 * end records outside them that carry ZIP64 markers or claim too many entries. The order matters:
 * the walk relies on bounds checked before it, and the scan on the walk's ranges.
 */
#include "backup/archive/zip_structure.h"

#include <algorithm>
#include <limits>
#include <set>
#include <string>

#include "backup/archive/format.h"
#include "backup/archive/zip_format.h"
#include "base/bytes.h"
#include "base/text.h"

namespace corvane::backup {
namespace {

constexpr uint64_t scan_window = 65'536;
// The 21 extra bytes let a record that starts at the window's last position be seen whole: one at
// 65,535 ends at byte 65,556, the last of the 65,557 read.
constexpr uint64_t scan_read = scan_window + zip::end_record_size - 1;

// Fills the buffer unless the file ends first.
Result<size_t> read_at(File& file, uint64_t offset, std::span<uint8_t> buffer) {
  TRY(file.seek(offset));
  return file.read(buffer);
}

// One field at its maximum is enough: entry count on this disk, total count, directory size or
// directory offset. The real values then have to come from the ZIP64 record.
bool holds_zip64_marker(ByteView end) {
  return load_le<uint16_t>(end, 8) == zip::marker16 ||
         load_le<uint16_t>(end, 10) == zip::marker16 ||
         load_le<uint32_t>(end, 12) == zip::marker32 || load_le<uint32_t>(end, 16) == zip::marker32;
}

bool sum_fits(uint64_t a, uint64_t b) {
  return b <= std::numeric_limits<uint64_t>::max() - a;
}

struct Geometry {
  ValidatedDirectory directory;
  // The directory may not reach past this: the start of the end record, or of the ZIP64 end record
  // when that one is used.
  uint64_t limit = 0;
};

// Needs `size` to be at least one end record, which check_zip_structure() has made sure of;
// otherwise `end_at` would wrap. The directory's bounds are left for the caller to check.
Result<Geometry> read_geometry(File& file, uint64_t size, ByteView end) {
  const uint64_t end_at = size - zip::end_record_size;
  if (!holds_zip64_marker(end)) {
    if (load_le<uint16_t>(end, 8) != load_le<uint16_t>(end, 10) || load_le<uint16_t>(end, 4) != 0 ||
        load_le<uint16_t>(end, 6) != 0) {
      return fail("multi-disk ZIP archives are not supported");
    }
    return Geometry{
        {load_le<uint16_t>(end, 10), load_le<uint32_t>(end, 16), load_le<uint32_t>(end, 12)},
        end_at};
  }
  if (end_at < zip::zip64_locator_size) {
    return fail("invalid ZIP64 locator");
  }
  std::array<uint8_t, zip::zip64_locator_size> locator;
  const size_t got_locator = TRY(read_at(file, end_at - zip::zip64_locator_size, locator));
  if (got_locator != locator.size()) {
    return fail("invalid ZIP64 locator");
  }
  if (load_le<uint32_t>(locator, 0) != zip::zip64_locator_signature ||
      load_le<uint32_t>(locator, 4) != 0 || load_le<uint32_t>(locator, 16) != 1) {
    return fail("multi-disk ZIP archives are not supported");
  }
  const auto record_at = load_le<uint64_t>(locator, 8);
  std::array<uint8_t, zip::zip64_end_record_size> record;
  const size_t got_record = TRY(read_at(file, record_at, record));
  if (got_record != record.size()) {
    return fail("invalid ZIP64 end record");
  }
  if (load_le<uint32_t>(record, 0) != zip::zip64_end_record_signature ||
      load_le<uint32_t>(record, 16) != 0 || load_le<uint32_t>(record, 20) != 0 ||
      load_le<uint64_t>(record, 24) != load_le<uint64_t>(record, 32)) {
    return fail("multi-disk ZIP archives are not supported");
  }
  return Geometry{
      {load_le<uint64_t>(record, 32), load_le<uint64_t>(record, 48), load_le<uint64_t>(record, 40)},
      record_at};
}

// The 64-bit values of a central header's ZIP64 extra field, for the fields that hold the marker.
void apply_zip64_extra(ByteView extra, bool expanded, bool compressed, bool offset,
                       uint64_t& compressed_size, uint64_t& header_offset) {
  ByteReader reader(extra);
  while (reader.rest().size() >= 4) {
    const auto id = *reader.read_le<uint16_t>();
    const auto data = reader.take(*reader.read_le<uint16_t>());
    if (!data) {
      return;
    }
    if (id != zip::zip64_extra_id) {
      continue;
    }
    // The block lists its values in a fixed order and leaves out those whose 32-bit field is not
    // the marker. With an expanded size of 1,000 and markers in the other two, the first 8 bytes
    // are the compressed size and the next 8 the offset. A value missing from a short block leaves
    // the 32-bit one in place.
    ByteReader fields(*data);
    if (expanded) {
      std::ignore = fields.read_le<uint64_t>();
    }
    if (compressed) {
      compressed_size = fields.read_le<uint64_t>().value_or(compressed_size);
    }
    if (offset) {
      header_offset = fields.read_le<uint64_t>().value_or(header_offset);
    }
    return;
  }
}

// Where an entry's data lies according to its local header; nothing when the header cannot be
// read, which the ZIP reader then refuses on its own.
std::optional<DataRange> data_range(File& file, uint64_t header_offset, uint64_t compressed_size) {
  std::array<uint8_t, zip::local_header_size> header;
  const auto got = read_at(file, header_offset, header);
  if (!got || *got != header.size() ||
      load_le<uint32_t>(header, 0) != zip::local_header_signature) {
    return std::nullopt;
  }
  // The local header has its own name and extra lengths, which can differ from the central ones:
  // ZipWriter puts 20 extra bytes here and may put none there. A header at 0 with a 1-byte name
  // and 20 extra bytes has its data at 30 + 21 = 51.
  const uint64_t lengths = uint64_t{load_le<uint16_t>(header, 26)} + load_le<uint16_t>(header, 28);
  if (!sum_fits(header_offset, zip::local_header_size + lengths)) {
    return std::nullopt;
  }
  const uint64_t begin = header_offset + zip::local_header_size + lengths;
  if (!sum_fits(begin, compressed_size)) {
    return std::nullopt;
  }
  return DataRange{begin, begin + compressed_size};
}

struct Walk {
  std::vector<DataRange> data;
};

Result<Walk> walk_directory(File& file, const ValidatedDirectory& directory) {
  const uint64_t directory_end = directory.directory_offset + directory.directory_size;
  uint64_t position = directory.directory_offset;
  std::set<std::string> seen;
  Walk walk;
  for (uint64_t i = 0; i < directory.entry_count; ++i) {
    if (!sum_fits(position, zip::central_header_size) ||
        position + zip::central_header_size > directory_end) {
      return fail("truncated ZIP central directory");
    }
    std::array<uint8_t, zip::central_header_size> header;
    const auto got = read_at(file, position, header);
    if (!got || *got != header.size()) {
      return fail("truncated ZIP central directory");
    }
    if (load_le<uint32_t>(header, 0) != zip::central_header_signature) {
      return fail("invalid ZIP central directory entry");
    }
    // The high byte of the version-made-by field names the host system; for Unix the upper half of
    // the external attributes holds the file mode, whose type bits mark a link.
    const auto host = static_cast<uint8_t>(load_le<uint16_t>(header, 4) >> 8);
    const auto mode = load_le<uint32_t>(header, 38) >> 16;
    if (host == zip::unix_host && (mode & zip::unix_type_mask) == zip::unix_symlink) {
      return fail("symbolic links are not allowed in backups");
    }
    const uint64_t name_length = load_le<uint16_t>(header, 28);
    const uint64_t extra_length = load_le<uint16_t>(header, 30);
    const uint64_t comment_length = load_le<uint16_t>(header, 32);
    if (name_length == 0 || name_length > max_name_bytes) {
      return fail("ZIP entry name is empty or too long");
    }
    // This sum cannot wrap: the fixed header ends inside the directory, and the three lengths add
    // less than 200,000 bytes.
    const uint64_t next =
        position + zip::central_header_size + name_length + extra_length + comment_length;
    if (next > directory_end) {
      return fail("truncated ZIP central directory entry");
    }
    Bytes name_and_extra(name_length + extra_length);
    const auto got_name = read_at(file, position + zip::central_header_size, name_and_extra);
    if (!got_name || *got_name != name_and_extra.size()) {
      return fail("truncated ZIP entry name");
    }
    const std::string name(as_text(ByteView(name_and_extra).first(name_length)));
    if (!is_valid_utf8(name)) {
      return fail("ZIP entry names must be UTF-8");
    }
    // "Data.json" and "data.json" share one lowered key, so the second is refused; both would name
    // the same file on a file system that ignores case.
    if (!seen.insert(to_ascii_lower(name)).second) {
      return fail("duplicate case-insensitive archive path: {}", name);
    }
    uint64_t compressed_size = load_le<uint32_t>(header, 20);
    uint64_t header_offset = load_le<uint32_t>(header, 42);
    // The three flags are worked out from the 32-bit values before the call can replace them. The
    // expanded size is not kept; its flag just tells whether a value has to be skipped.
    apply_zip64_extra(ByteView(name_and_extra).subspan(name_length),
                      load_le<uint32_t>(header, 24) == zip::marker32,
                      compressed_size == zip::marker32, header_offset == zip::marker32,
                      compressed_size, header_offset);
    // An entry without a range gets no exemption in the later scan, so end records that appear in
    // its data count as stray.
    if (const auto range = data_range(file, header_offset, compressed_size)) {
      walk.data.push_back(*range);
    }
    position = next;
  }
  return walk;
}

// Merges overlapping ranges, so that a lookup needs only the last range that begins at or before
// a position.
std::vector<DataRange> normalized(std::vector<DataRange> ranges) {
  std::ranges::sort(ranges, {}, &DataRange::begin);
  std::vector<DataRange> merged;
  for (const DataRange& range : ranges) {
    // Touching ranges merge too: [0, 10), [5, 20), [20, 25) and [40, 50) become [0, 25) and [40,
    // 50). The maximum matters when a range lies wholly within the previous one.
    if (!merged.empty() && range.begin <= merged.back().end) {
      merged.back().end = std::max(merged.back().end, range.end);
    } else {
      merged.push_back(range);
    }
  }
  return merged;
}

bool lies_inside(const std::vector<DataRange>& ranges, uint64_t position) {
  auto after = std::ranges::upper_bound(ranges, position, {}, &DataRange::begin);
  if (after == ranges.begin()) {
    return false;
  }
  --after;
  // The whole 22-byte record must fit in the range: for [100, 130) position 108 passes, since 108
  // + 22 = 130, and 109 does not.
  return position + zip::end_record_size <= after->end;
}

}  // namespace

Status check_fallback_directories(File& file, uint64_t file_size, uint64_t scan_end,
                                  const std::vector<DataRange>& inside_data) {
  Bytes window(scan_read);
  for (uint64_t start = 0; start < scan_end; start += scan_window) {
    const uint64_t want = std::min<uint64_t>(scan_read, file_size - start);
    TRY(file.seek(start));
    const auto got = file.read(std::span(window.data(), want));
    if (!got) {
      return fail("invalid or truncated ZIP archive: {}", got.error());
    }
    if (*got != want) {
      return fail("invalid or truncated ZIP archive: unexpected end of file");
    }
    const ByteView bytes(window.data(), want);
    // Positions past the window belong to the next one; the extra bytes merely complete a record,
    // so no position is tested twice.
    const uint64_t last = std::min(scan_end - start, scan_window);
    for (uint64_t at = 0; at < last && at + zip::end_record_size <= bytes.size(); ++at) {
      if (load_le<uint32_t>(bytes, at) != zip::end_record_signature) {
        continue;
      }
      const ByteView candidate = bytes.subspan(at, zip::end_record_size);
      const uint64_t position = start + at;
      // A record whose comment would run past the end of the file is passed over: at position
      // 1,000 with a 500-byte comment, the file must have at least 1,522 bytes.
      if (position + zip::end_record_size + load_le<uint16_t>(candidate, 20) > file_size) {
        continue;
      }
      if (lies_inside(inside_data, position)) {
        continue;
      }
      if (holds_zip64_marker(candidate)) {
        return fail("ambiguous ZIP64 fallback directory is not supported");
      }
      const bool too_many = load_le<uint16_t>(candidate, 8) > max_entries ||
                            load_le<uint16_t>(candidate, 10) > max_entries;
      if (too_many && load_le<uint32_t>(candidate, 16) < position) {
        return fail("fallback ZIP directory exceeds the allowed raw entry count");
      }
    }
  }
  return {};
}

Result<ValidatedDirectory> check_zip_structure(File& file) {
  const uint64_t size = TRY(file.size());
  if (size > max_archive_bytes) {
    return fail("compressed backup exceeds the 8 GiB limit");
  }
  // Must come before the subtraction below, which would wrap for a shorter file.
  if (size < zip::end_record_size) {
    return fail("invalid or truncated ZIP archive");
  }
  std::array<uint8_t, zip::end_record_size> end;
  TRY(file.seek(size - zip::end_record_size));
  const auto got = file.read(end);
  if (!got) {
    return fail("invalid or truncated ZIP archive: {}", got.error());
  }
  if (*got != end.size()) {
    return fail("invalid or truncated ZIP archive: unexpected end of file");
  }
  // With the signature exactly 22 bytes before the end and a comment length of 0, nothing can
  // follow the record.
  if (load_le<uint32_t>(end, 0) != zip::end_record_signature || load_le<uint16_t>(end, 20) != 0) {
    return fail("ZIP comments or trailing bytes are not supported");
  }
  const Geometry geometry = TRY(read_geometry(file, size, end));
  const ValidatedDirectory& directory = geometry.directory;
  // Tested before the walk, since the count sets how many headers are read and how many names are
  // held in memory.
  if (directory.entry_count > max_entries) {
    return fail("backup entry count is outside allowed limits");
  }
  if (!sum_fits(directory.directory_offset, directory.directory_size)) {
    return fail("central directory size overflow");
  }
  const uint64_t directory_end = directory.directory_offset + directory.directory_size;
  if (directory_end > geometry.limit || directory_end > size) {
    return fail("invalid ZIP central directory bounds");
  }
  const Walk walk = TRY(walk_directory(file, directory));
  // The scan stops short of the real end record. In a ZIP64 archive that record holds markers
  // itself and would otherwise be refused as a stray one.
  TRY(check_fallback_directories(file, size, size - zip::end_record_size, normalized(walk.data)));
  return directory;
}

}  // namespace corvane::backup
