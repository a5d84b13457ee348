/*
 * Decides which paths a backup may hold, how large each may be and how the files are counted. A
 * path has to pass two gates in check_allowlisted_path: a general safety check on its characters
 * and pieces, then a match against the fixed names or the name patterns of each game. The name
 * helpers at the end serve those patterns, and the export uses version_digits as well to pair the
 * halves of a saved version. The functions work on the text of a path and do not touch the disk.
 */
#include "backup/archive/format.h"

#include <algorithm>

#include "appdata/layout.h"
#include "base/json.h"
#include "games/game_id.h"

namespace corvane::backup {
namespace {

// Both bounds include the five characters of ".json", so the name before it has 1 to 120.
constexpr size_t min_plain_json_bytes = 6;
constexpr size_t max_plain_json_bytes = 125;
constexpr size_t max_recording_piece_bytes = 240;
constexpr size_t max_version_digits = 20;

bool is_ascii_digit(char c) {
  return c >= '0' && c <= '9';
}

bool is_ascii_letter_or_digit(char c) {
  return is_ascii_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Gives at least one piece and keeps empty ones: "a//b" becomes "a", "" and "b", and an empty path
// becomes one empty piece. The callers rely on this to refuse doubled, leading and trailing
// slashes.
std::vector<std::string_view> split_at_slashes(std::string_view path) {
  std::vector<std::string_view> pieces;
  size_t start = 0;
  while (true) {
    const size_t slash = path.find('/', start);
    pieces.push_back(path.substr(start, slash == std::string_view::npos ? slash : slash - start));
    if (slash == std::string_view::npos) {
      return pieces;
    }
    start = slash + 1;
  }
}

// Code points below U+0020 and from U+007F to U+009F; the path is UTF-8, so U+0080 to U+009F are
// the two bytes 0xC2 0x80 to 0xC2 0x9F.
bool has_control_character(std::string_view path) {
  for (size_t i = 0; i < path.size(); ++i) {
    // Plain char may be signed, which would make bytes from 0x80 up negative and break the
    // comparisons.
    const auto byte = static_cast<uint8_t>(path[i]);
    if (byte < 0x20 || byte == 0x7F) {
      return true;
    }
    // In UTF-8 the byte 0xC2 only ever starts a character, so this pair cannot match across two
    // characters.
    if (byte == 0xC2 && i + 1 < path.size()) {
      const auto next = static_cast<uint8_t>(path[i + 1]);
      if (next >= 0x80 && next <= 0x9F) {
        return true;
      }
    }
  }
  return false;
}

bool is_safe(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.front() == '\\') {
    return false;
  }
  // Windows reads a backslash as a separator and a colon as part of a drive name, so both are
  // refused anywhere in the path.
  if (path.find_first_of("\\:") != std::string_view::npos || has_control_character(path)) {
    return false;
  }
  return std::ranges::none_of(split_at_slashes(path), [](std::string_view piece) {
    return piece.empty() || piece == "." || piece == "..";
  });
}

std::string_view game_text(games::GameId game) {
  return json::name_of(game);
}

bool is_game_file(std::string_view path, games::GameId game) {
  const std::string dashboard = appdata::dashboard_file(game);
  if (path == dashboard) {
    return true;
  }
  for (int n = 1; n <= max_bak_number; ++n) {
    if (is_numbered_bak_name(path, dashboard, n)) {
      return true;
    }
  }
  const std::string tracks = game_folder("tracks", game) + "/";
  // The remainder may not contain a slash, so files in subfolders of the tracks folder do not
  // match; the digits rule does the same for versions.
  if (path.starts_with(tracks) && is_plain_json_name(path.substr(tracks.size()))) {
    return true;
  }
  const std::string versions = game_folder("versions", game) + "/";
  if (path.starts_with(versions) && version_digits(path.substr(versions.size()))) {
    return true;
  }
  return path == fmt::format("track-packs/{}.json.gz", game_text(game));
}

bool is_allowed(std::string_view path) {
  static constexpr std::array fixed_names{"gt7.db", "manifest.json", "settings.json",
                                          "training.json", "track-packs/world.json.gz"};
  // The path is a string_view, so this compares the text and not the pointers in the array.
  if (std::ranges::find(fixed_names, path) != fixed_names.end()) {
    return true;
  }
  for (int n = 1; n <= max_bak_number; ++n) {
    if (is_numbered_bak_name(path, "settings.json", n)) {
      return true;
    }
  }
  if (std::ranges::any_of(games::all_games, [&](auto game) { return is_game_file(path, game); })) {
    return true;
  }
  constexpr std::string_view recordings = "recordings/";
  // The prefix is cut off first, so that the piece rules apply to the rest, such as
  // "2025/a.gt7rec".
  return path.starts_with(recordings) && path.ends_with(".gt7rec") &&
         is_safe_recording_path(path.substr(recordings.size()));
}

}  // namespace

std::string BackupManifest::serialize() const {
  return json::write(*this);
}

Result<BackupManifest> BackupManifest::deserialize(std::string_view text) {
  return json::read<BackupManifest>(text);
}

// Sets only these four counts and leaves the others, which an export takes from the database, as
// they are. The reset makes a repeated call give the same result.
void count_files(BackupManifest& manifest) {
  BackupCounts& counts = manifest.counts;
  counts.dashboards = 0;
  counts.tracks = 0;
  counts.versions = 0;
  counts.settings = false;
  for (const BackupEntry& entry : manifest.files) {
    const std::string_view path = entry.path;
    if (path == "dashboard.json" || (path.starts_with("dashboard-") && path.ends_with(".json"))) {
      ++counts.dashboards;
    }
    if (path.starts_with("tracks/") || path.starts_with("tracks-")) {
      ++counts.tracks;
    }
    // Counts the .json half alone, so 17.json and 17.meta together make one version.
    if ((path.starts_with("versions/") || path.starts_with("versions-")) &&
        path.ends_with(".json")) {
      ++counts.versions;
    }
    counts.settings = counts.settings || path == "settings.json";
  }
}

Status check_allowlisted_path(std::string_view path) {
  // Goes first so that a malformed path gets its own message and the patterns see only well-formed
  // ones.
  if (!is_safe(path)) {
    return fail("unsafe archive path: {}", path);
  }
  if (!is_allowed(path)) {
    return fail("archive path is not an allowlisted app-data name: {}", path);
  }
  return {};
}

// The order matters only for the last case: whatever matches nothing above, the database among it,
// gets the database limit. The function does not check that the path is allowed.
uint64_t entry_size_limit(std::string_view path) {
  if (path == "training.json") {
    return max_training_bytes;
  }
  if (path.starts_with("recordings/")) {
    return max_recording_bytes;
  }
  // "track-packs/" needs its own prefix, since "tracks-" does not match it.
  static constexpr std::array document_prefixes{"settings.", "dashboard", "tracks/",     "tracks-",
                                                "versions/", "versions-", "track-packs/"};
  if (std::ranges::any_of(document_prefixes,
                          [&](auto prefix) { return path.starts_with(prefix); })) {
    return max_document_bytes;
  }
  return max_database_bytes;
}

std::string game_folder(std::string_view stem, games::GameId game) {
  // This game's folders carry no suffix: "tracks" for it, but "tracks-f1" for another.
  if (game == games::GameId::gt7) {
    return std::string(stem);
  }
  return fmt::format("{}-{}", stem, game_text(game));
}

std::optional<std::string_view> version_digits(std::string_view name) {
  if (!name.ends_with(".json") && !name.ends_with(".meta")) {
    return std::nullopt;
  }
  // Both endings are five characters long. The result is a view into `name`, so it must not
  // outlive the caller's text.
  const std::string_view digits = name.substr(0, name.size() - 5);
  if (digits.empty() || digits.size() > max_version_digits ||
      !std::ranges::all_of(digits, is_ascii_digit)) {
    return std::nullopt;
  }
  return digits;
}

bool is_numbered_bak_name(std::string_view name, std::string_view base, int n) {
  const size_t component = base.rfind('/') == std::string_view::npos ? 0 : base.rfind('/') + 1;
  const size_t dot = base.rfind('.');
  // A dot counts as the start of an extension only after the first character of the last
  // component. So "settings.json" with 1 gives "settings.bak1", while ".x" gives ".x.bak1" and
  // "a.b/c" gives "a.b/c.bak1".
  const bool has_extension = dot != std::string_view::npos && dot > component;
  const std::string_view stem = has_extension ? base.substr(0, dot) : base;
  return name == fmt::format("{}.bak{}", stem, n);
}

bool is_plain_json_name(std::string_view name) {
  if (name.size() < min_plain_json_bytes || name.size() > max_plain_json_bytes ||
      !name.ends_with(".json")) {
    return false;
  }
  // A dot is not among the allowed characters, so "a.b.json" is refused.
  return std::ranges::all_of(name.substr(0, name.size() - 5), [](char c) {
    return is_ascii_letter_or_digit(c) || c == '-' || c == '_';
  });
}

// Takes the path without its "recordings/" prefix. Subfolders are allowed, with the length limit
// applying to each piece and not to the whole; an empty text is refused as one empty piece.
bool is_safe_recording_path(std::string_view rest) {
  return std::ranges::all_of(split_at_slashes(rest), [](std::string_view piece) {
    return !piece.empty() && piece.size() <= max_recording_piece_bytes && piece != "." &&
           piece != ".." && std::ranges::all_of(piece, [](char c) {
             return is_ascii_letter_or_digit(c) || c == '-' || c == '.' || c == '_';
           });
  });
}

}  // namespace corvane::backup
