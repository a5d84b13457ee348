/*
 * Checks that a backup entry holds what its path promises. The path alone decides the kind, and
 * the kind decides which parser must accept the bytes. Entries of no known kind pass without being
 * read. Each failure comes back as a text for the user, most of them with the path in it.
 */
#include "backup/archive/content_checks.h"

#include "appdata/versions.h"
#include "backup/archive/entry_readers.h"
#include "backup/archive/format.h"
#include "base/compression.h"
#include "base/json.h"
#include "base/text.h"
#include "track/pack/format.h"
#include "track/record.h"
#include "track/world/pack.h"
#include "training/document.h"

namespace corvane::backup {
namespace {

enum class Kind { untyped, track_pack, training, version_info, track_file, json_document };

// Matches "settings.bak1" to "settings.bak5" exactly; these copies need a rule of their own
// because they do not end in ".json".
bool is_settings_copy(std::string_view path) {
  return path.size() == 13 && path.starts_with("settings.bak") && path[12] >= '1' &&
         path[12] <= '5';
}

// The first test decides whether the path is checked at all, the later ones by which parser. Their
// order matters: "training.json" would otherwise end up as a plain JSON document, and a ".meta"
// file is version data in whatever folder it lies.
Kind kind_of(std::string_view path) {
  const bool typed =
      path.ends_with(".json") || path.ends_with(".meta") || is_settings_copy(path) ||
      (path.starts_with("dashboard") &&
       path.find(".bak", std::string_view("dashboard").size()) != std::string_view::npos) ||
      path.starts_with("track-packs/");
  if (!typed) {
    return Kind::untyped;
  }
  // The folder alone is enough here, whatever the extension.
  if (path.starts_with("track-packs/")) {
    return Kind::track_pack;
  }
  if (path == "training.json") {
    return Kind::training;
  }
  if (path.ends_with(".meta")) {
    return Kind::version_info;
  }
  if (path.starts_with("tracks/") || path.starts_with("tracks-")) {
    return Kind::track_file;
  }
  // Settings, dashboards and their copies end up here, as does any other ".json" file: they need
  // to be JSON and nothing more.
  return Kind::json_document;
}

Status check_track_pack(Bytes bytes, std::string_view path) {
  // These two bytes open every gzip stream. The name is not asked, so a pack stored without
  // compression passes as well.
  if (bytes.size() >= 2 && bytes[0] == 0x1F && bytes[1] == 0x8B) {
    auto decoded = gunzip(bytes, max_track_pack_bytes);
    if (!decoded) {
      // Told apart from damaged data, so that the user reads that the pack is too large rather
      // than broken.
      if (decoded.error() == expands_beyond_limit) {
        return fail("expanded track pack exceeds 32 MiB: {}", path);
      }
      return fail("invalid track pack {}: {}", path, decoded.error());
    }
    bytes = std::move(*decoded);
  }
  // The view must be taken after the expanded bytes have replaced the compressed ones, as it
  // points into them.
  const std::string_view text = as_text(bytes);
  if (!is_valid_utf8(text)) {
    return fail("track pack is not UTF-8: {}", path);
  }
  if (path == "track-packs/world.json.gz") {
    const auto world = track::parse_world_pack(text);
    if (!world) {
      return fail("invalid world pack {}: {}", path, world.error());
    }
    // A pack can parse well and still be of a format or version that this program does not
    // support.
    if (!world->is_supported()) {
      return fail("unsupported world pack format/version: {}", path);
    }
    return {};
  }
  if (const auto pack = track::parse_track_pack(text); !pack) {
    return fail("invalid track pack {}: {}", path, pack.error());
  }
  return {};
}

Status check_track_file(std::string_view text, std::string_view path) {
  const auto record = track::parse_track_record(text);
  if (!record) {
    return fail("invalid track file {}: {}", path, record.error());
  }
  // Parsing settles the form of the record; its values are checked separately.
  if (const Status valid = track::validate_track_record(*record); !valid) {
    return fail("invalid track file {}: {}", path, valid.error());
  }
  return {};
}

}  // namespace

bool is_checked_document(std::string_view path) {
  return kind_of(path) != Kind::untyped;
}

Status check_document(Bytes bytes, std::string_view path) {
  const Kind kind = kind_of(path);
  const std::string_view text = as_text(bytes);
  switch (kind) {
    case Kind::untyped:
      return {};
    case Kind::track_pack:
      // The bytes are handed over because expanding replaces them. The view taken above must not
      // be used after this.
      return check_track_pack(std::move(bytes), path);
    case Kind::training:
      if (const auto document = training::parse_training(text); !document) {
        return fail("invalid training data in backup: {}", document.error());
      }
      return {};
    case Kind::version_info:
      // The same reader lists the saved versions, so metadata that passes here is not skipped
      // there as damaged.
      if (const auto info = json::read<appdata::VersionInfo>(text); !info) {
        return fail("invalid version metadata {}: {}", path, info.error());
      }
      return {};
    case Kind::track_file:
      return check_track_file(text, path);
    case Kind::json_document:
      break;
  }
  if (const auto value = json::parse(text); !value) {
    return fail("invalid JSON document {}: {}", path, value.error());
  }
  return {};
}

Status check_contents(ZipReader& zip, size_t index, std::string_view path) {
  // Decided before the entry is read, so that large untyped files are neither loaded nor held to
  // the document limit.
  if (!is_checked_document(path)) {
    return {};
  }
  // TRY passes a read failure on as it is, including one for an entry over the limit.
  return check_document(TRY(read_entry(zip, index, max_document_bytes)), path);
}

}  // namespace corvane::backup
