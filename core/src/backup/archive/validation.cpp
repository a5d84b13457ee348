/*
 * Decides whether a backup file may be used, and gives it back opened together with its manifest
 * and inventory. The framing is checked first, then the ZIP reader's view is compared with it, and
 * each entry's header data goes into a table of sizes and indexes by name. The manifest is read
 * through that table and its file list is matched against it. Only then are the listed files
 * decompressed for their digests and contents, so the cheap refusals come before the costly work.
 */
#include "backup/archive/validation.h"

#include <algorithm>
#include <limits>
#include <set>

#include "backup/archive/backup_id.h"
#include "backup/archive/content_checks.h"
#include "backup/archive/entry_readers.h"
#include "backup/archive/zip_structure.h"
#include "base/text.h"

namespace corvane::backup {
namespace {

constexpr size_t digest_hex_length = 64;

struct EntryInfo {
  uint64_t size = 0;
  size_t index = 0;
};

struct Totals {
  uint64_t expanded = 0;
  uint64_t compressed = 0;
};

bool is_digest_text(std::string_view text) {
  return text.size() == digest_hex_length && std::ranges::all_of(text, [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
         });
}

// Gives the largest uint64_t where the product would wrap, so that a huge bound stays huge instead
// of turning small. `factor` must not be zero, as it divides.
uint64_t saturated_product(uint64_t value, uint64_t factor) {
  if (value > std::numeric_limits<uint64_t>::max() / factor) {
    return std::numeric_limits<uint64_t>::max();
  }
  return value * factor;
}

// Adds one entry to the totals and the table. A failure may leave `totals` and `lowered` partly
// updated, which is harmless because open_archive() then gives up.
Status check_entry(ZipReader& zip, size_t index, Totals& totals, std::set<std::string>& lowered,
                   std::map<std::string, EntryInfo>& table) {
  // Opening reads the local header and checks the method, the encryption flag and the bounds
  // without decompressing any data. The stream is dropped at once.
  if (const auto stream = zip.open_entry(index); !stream) {
    return fail("invalid ZIP entry: {}", stream.error());
  }
  const ZipEntry& entry = zip.entries()[index];
  TRY(check_allowlisted_path(entry.name));
  if (!lowered.insert(to_ascii_lower(entry.name)).second) {
    return fail("duplicate case-insensitive archive path: {}", entry.name);
  }
  if (entry.expanded_size > entry_size_limit(entry.name)) {
    return fail("archive entry exceeds its size limit: {}", entry.name);
  }
  // The division finds out whether the product below would wrap before it is computed. At the
  // ratio of 2,000, an entry of 10 compressed bytes may expand to 20,000 but not to 20,001, and
  // one of 0 compressed bytes only to 0.
  const bool ratio_overflows =
      entry.compressed_size > std::numeric_limits<uint64_t>::max() / max_expansion_ratio;
  if (ratio_overflows ? entry.expanded_size > 0
                      : entry.expanded_size > entry.compressed_size * max_expansion_ratio) {
    return fail("archive entry expansion ratio exceeds 2,000: {}", entry.name);
  }
  // Comparing with the room that is left keeps the additions below from wrapping, which would slip
  // past the limit on the total.
  if (entry.expanded_size > std::numeric_limits<uint64_t>::max() - totals.expanded) {
    return fail("expanded archive size overflow");
  }
  if (entry.compressed_size > std::numeric_limits<uint64_t>::max() - totals.compressed) {
    return fail("compressed archive size overflow");
  }
  totals.expanded += entry.expanded_size;
  totals.compressed += entry.compressed_size;
  if (totals.expanded > max_expanded_total) {
    return fail("backup contents exceed the 16 GiB expanded limit");
  }
  // Never overwrites an earlier entry: equal names were already refused through `lowered`.
  table[entry.name] = {entry.expanded_size, index};
  return {};
}

Result<BackupManifest> read_manifest(ZipReader& zip,
                                     const std::map<std::string, EntryInfo>& table) {
  const auto found = table.find(std::string(manifest_name));
  if (found == table.end()) {
    return fail("backup manifest is missing");
  }
  if (found->second.size > max_manifest_bytes) {
    return fail("backup manifest exceeds 4 MiB");
  }
  const Bytes bytes = TRY(read_entry(zip, found->second.index, max_manifest_bytes));
  auto manifest = BackupManifest::deserialize(as_text(bytes));
  if (!manifest) {
    return fail("invalid backup manifest: {}", manifest.error());
  }
  if (manifest->format != backup_format) {
    return fail("unknown backup format");
  }
  if (manifest->version != backup_format_version) {
    return fail("unsupported backup format version {}", manifest->version);
  }
  if (!canonical_backup_id(manifest->id)) {
    return fail("invalid backup ID");
  }
  if (manifest->schema_version < oldest_schema_version ||
      manifest->schema_version > newest_schema_version) {
    return fail("unsupported database schema {}", manifest->schema_version);
  }
  // The one more is the manifest itself. As build_inventory() then demands distinct paths that
  // exist in the ZIP and are not the manifest, equal counts mean that no entry goes unlisted. A
  // ZIP of a manifest and settings.json with an empty list gives 0 + 1 against 2 and is refused.
  if (manifest->files.size() + 1 != zip.entries().size()) {
    return fail("manifest inventory does not match archive entries");
  }
  return std::move(*manifest);
}

Result<std::map<std::string, BackupEntry>> build_inventory(
    const BackupManifest& manifest, const std::map<std::string, EntryInfo>& table) {
  std::map<std::string, BackupEntry> inventory;
  for (const BackupEntry& entry : manifest.files) {
    TRY(check_allowlisted_path(entry.path));
    if (entry.path == manifest_name) {
      return fail("manifest must not inventory itself");
    }
    if (!is_digest_text(entry.sha256)) {
      return fail("invalid SHA-256 for {}", entry.path);
    }
    if (!inventory.emplace(entry.path, entry).second) {
      return fail("duplicate manifest path: {}", entry.path);
    }
    const auto found = table.find(entry.path);
    if (found == table.end()) {
      return fail("manifest entry is missing from ZIP: {}", entry.path);
    }
    if (found->second.size != entry.size) {
      return fail("manifest size mismatch for {}", entry.path);
    }
  }
  return inventory;
}

}  // namespace

Result<ValidatedArchive> open_archive(const Path& path) {
  auto file = File::open(path);
  if (!file) {
    return fail("cannot open backup: {}", file.error());
  }
  const ValidatedDirectory directory = TRY(check_zip_structure(*file));
  TRY(file->seek(0));
  auto opened = ZipReader::open(std::move(*file));
  if (!opened) {
    return fail("invalid or truncated ZIP archive: {}", opened.error());
  }
  ZipReader zip = std::move(*opened);
  // Two parsers read the same file. If they settled on different directories, the checks already
  // made would say nothing about the entries that are read from here on.
  if (zip.directory_offset() != directory.directory_offset) {
    return fail("ZIP reader selected a central directory that was not validated");
  }
  if (zip.entries().size() != directory.entry_count) {
    return fail("ZIP reader entry count disagrees with the validated central directory");
  }
  if (zip.entries().empty() || zip.entries().size() > max_entries) {
    return fail("backup entry count is outside allowed limits");
  }
  Totals totals;
  std::set<std::string> lowered;
  std::map<std::string, EntryInfo> table;
  for (size_t i = 0; i < zip.entries().size(); ++i) {
    TRY(check_entry(zip, i, totals, lowered, table));
  }
  if (totals.expanded > saturated_product(totals.compressed, max_expansion_ratio)) {
    return fail("archive expansion ratio exceeds 2,000");
  }
  BackupManifest manifest = TRY(read_manifest(zip, table));
  auto inventory = TRY(build_inventory(manifest, table));
  for (const auto& [name, entry] : inventory) {
    // at() cannot throw, as build_inventory() found every inventoried path in the table.
    const size_t index = table.at(name).index;
    const std::string digest = TRY(hash_entry(zip, index, entry.size));
    // is_digest_text() admits both letter cases, so the comparison has to as well.
    if (!equal_ignoring_ascii_case(digest, entry.sha256)) {
      return fail("SHA-256 mismatch for {}", name);
    }
    TRY(check_contents(zip, index, name));
  }
  return ValidatedArchive{std::move(manifest), std::move(zip), std::move(inventory)};
}

}  // namespace corvane::backup
