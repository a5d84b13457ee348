#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json/describe.h"
#include "base/result.h"
#include "games/game_id.h"

// The backup archive: a single-disk ZIP file holding "manifest.json" first and then files of the
// application-data folder under their relative paths. Writer, reader and validation share these
// names and limits; every limit is inclusive.
namespace corvane::backup {

inline constexpr uint64_t mib = 1024 * 1024;
inline constexpr uint64_t max_archive_bytes = 8192 * mib;
inline constexpr uint64_t max_entries = 10'000;
inline constexpr uint64_t max_expanded_total = 16384 * mib;
inline constexpr uint64_t max_manifest_bytes = 4 * mib;
inline constexpr uint64_t max_database_bytes = 512 * mib;
inline constexpr uint64_t max_document_bytes = 32 * mib;
inline constexpr uint64_t max_training_bytes = 1 * mib;
inline constexpr uint64_t max_recording_bytes = 2048 * mib;
inline constexpr uint64_t max_expansion_ratio = 2'000;
inline constexpr uint64_t max_name_bytes = 1'024;
inline constexpr int deflate_level = 6;

// settings.bak1 to settings.bak5, and the same numbers for each dashboard.
inline constexpr int max_bak_number = 5;

inline constexpr std::string_view manifest_name = "manifest.json";
inline constexpr std::string_view backup_format = "corvane-backup";
inline constexpr uint32_t backup_format_version = 1;
inline constexpr int64_t oldest_schema_version = 4;
inline constexpr int64_t newest_schema_version = 17;

struct BackupCounts {
  uint64_t setups = 0;
  uint64_t sessions = 0;
  uint64_t laps = 0;
  uint64_t references = 0;
  uint64_t events = 0;
  uint64_t recordings = 0;
  uint64_t dashboards = 0;
  uint64_t tracks = 0;
  uint64_t versions = 0;
  bool settings = false;

  bool operator==(const BackupCounts&) const = default;
};
JSON_RECORD(BackupCounts,
            (setups, sessions, laps, references, events, recordings, dashboards, tracks, versions,
             settings),
            defaulted("*"), object_only)

struct BackupEntry {
  std::string path;
  uint64_t size = 0;
  std::string sha256;

  bool operator==(const BackupEntry&) const = default;
};
JSON_RECORD(BackupEntry, (path, size, sha256), object_only)

struct BackupManifest {
  std::string format{backup_format};
  uint32_t version = backup_format_version;
  std::string id;
  int64_t created_ms = 0;
  std::string app_version;
  int64_t schema_version = newest_schema_version;
  BackupCounts counts;
  // In ascending byte order of `path`; "manifest.json" is not listed.
  std::vector<BackupEntry> files;

  // Compact JSON, members in declaration order.
  std::string serialize() const;
  // The error is the JSON reader's.
  static Result<BackupManifest> deserialize(std::string_view text);

  bool operator==(const BackupManifest&) const = default;
};
JSON_RECORD(BackupManifest,
            (format, version, id, created_ms, app_version, schema_version, counts, files),
            defaulted("counts"), object_only)

// Fills `dashboards`, `tracks`, `versions` and `settings` from the paths of `files`.
void count_files(BackupManifest& manifest);

// "unsafe archive path: <path>" or "archive path is not an allowlisted app-data name: <path>".
Status check_allowlisted_path(std::string_view path);

// The largest expanded size allowed for the entry; 512 MiB for a name that no rule names.
uint64_t entry_size_limit(std::string_view path);

// A game's folder of `stem` ("tracks", "versions"): the stem itself for gt7, "<stem>-<game>" for
// the others.
std::string game_folder(std::string_view stem, games::GameId game);
// The digits of a saved version's file name, "<digits>.json" or "<digits>.meta" with 1 to 20
// ASCII digits; nothing for any other name.
std::optional<std::string_view> version_digits(std::string_view name);

// is_numbered_bak_name("dashboard-f1.bak2", "dashboard-f1.json", 2) holds.
bool is_numbered_bak_name(std::string_view name, std::string_view base, int n);
// 6 to 125 bytes, ending ".json", letters, digits, '-' and '_' before it.
bool is_plain_json_name(std::string_view name);
// The text after "recordings/".
bool is_safe_recording_path(std::string_view rest);

}  // namespace corvane::backup
