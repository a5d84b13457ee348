/*
 * Keeps a list of track records in memory in step with one JSON file per file name derived from an
 * id. Edits to a stored track are made on a copy, handed to write_record and then put back by
 * remember, so the list takes the change even when the disk refuses it. An import runs the same
 * two steps but stops at a failed write. With a folder, a record must pass the same validation
 * before it is written as when it is read back.
 */
#include "track/library.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <map>
#include <tuple>
#include <utility>

#include "base/text.h"
#include "logging/log.h"
#include "track/pack/circuit.h"

namespace corvane::track {
namespace {

constexpr logging::Target logger("corvane_core::track::library");

constexpr size_t max_name_chars = 80;
constexpr double min_sector_fraction = 0.0001;

Result<TrackRecord> read_track_text(std::string_view text) {
  TrackRecord record = TRY(parse_track_record(text));
  TRY(validate_track_record(record));
  return record;
}

Result<TrackRecord> read_track_file(const Path& file) {
  return read_track_text(TRY(read_file(file, max_track_file_bytes)));
}

// An import that cannot be written is refused whole, so its file never waits.
enum class WhenUnwritable : uint8_t { fail, wait };

Status write_record(const TrackLibrary& library, const TrackRecord& record,
                    WhenUnwritable unwritable) {
  // A library in memory only succeeds here, before the record is validated.
  const std::optional<Path> file = track_file_name(library, record.id);
  if (!file) {
    return {};
  }
  TRY(validate_track_record(record));
  std::string text = serialize_track_record(record);
  // read_track_file gives up beyond this size, so a longer text could be written but not loaded
  // again.
  if (text.size() > max_track_file_bytes) {
    return fail(std::string(track_file_too_large));
  }
  if (library.unsaved && unwritable == WhenUnwritable::wait) {
    return library.unsaved->write(*file, std::move(text));
  }
  return write_track_text(*file, text);
}

// Logs the failure and still hands it back: an import passes it on, while the other callers drop
// it because the change stays in memory.
Status write_or_warn(const TrackLibrary& library, const TrackRecord& record,
                     WhenUnwritable unwritable = WhenUnwritable::wait) {
  Status written = write_record(library, record, unwritable);
  if (!written) {
    logger.warn("could not save track {}: {}", record.id, written.error());
  }
  return written;
}

// Replaces only the first record with the id, the one that find_library_track answers with; a
// later duplicate stays as it is.
void remember(TrackLibrary& library, TrackRecord record) {
  const auto known = std::ranges::find(library.tracks, record.id, &TrackRecord::id);
  if (known != library.tracks.end()) {
    *known = std::move(record);
  } else {
    library.tracks.push_back(std::move(record));
  }
}

std::optional<TrackRecord> copy_of(const TrackLibrary& library, std::string_view id) {
  const TrackRecord* record = find_library_track(library, id);
  return record != nullptr ? std::optional(*record) : std::nullopt;
}

std::string cut_name(std::string_view name) {
  return std::string(first_chars(name, max_name_chars));
}

// Leaves out dots and slashes, so an id such as ../a cannot lead out of the folder.
bool is_file_name_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
}

}  // namespace

TrackLibrary load_library(const Path& folder, std::shared_ptr<UnsavedTracks> unsaved) {
  TrackLibrary library{.folder = folder, .unsaved = std::move(unsaved)};
  std::ignore = create_folder(folder);
  // The file on disk, if there is one, is older than the text that waits for it.
  const std::map<Path, std::string> waiting =
      library.unsaved ? library.unsaved->waiting_in(folder) : std::map<Path, std::string>();
  for (const Path& file : list_folder(folder)) {
    // Waiting files are recognised by their whole path, so the keys of `waiting` and the entries
    // of list_folder must spell the folder in the same way.
    if (file.extension() != ".json" || waiting.contains(file)) {
      continue;
    }
    if (Result<TrackRecord> record = read_track_file(file)) {
      library.tracks.push_back(std::move(*record));
    } else {
      logger.warn("skipping invalid track file {}", repair_utf8(file.native()));
    }
  }
  for (const auto& [file, text] : waiting) {
    if (Result<TrackRecord> record = read_track_text(text)) {
      library.tracks.push_back(std::move(*record));
    }
  }
  // Equal creation times keep their order, with waiting records after those from files. That order
  // decides which of two records with one id counts.
  std::ranges::stable_sort(library.tracks, {}, &TrackRecord::created);
  return library;
}

TrackLibrary attach_pack_to_library(TrackLibrary library, std::shared_ptr<const LoadedPack> pack) {
  library.pack = std::move(pack);
  for (TrackRecord& record : library.tracks) {
    // A later record with the same id has the same file name, so saving it here would overwrite
    // the file of the first one, which is the one that counts.
    if (record.catalog_id || find_library_track(library, record.id) != &record) {
      continue;
    }
    if (auto linked = link_track_to_pack(library, record)) {
      record = std::move(*linked);
      std::ignore = write_or_warn(library, record);
    }
  }
  return library;
}

const TrackRecord* find_library_track(const TrackLibrary& library, std::string_view id) {
  const auto found = std::ranges::find(library.tracks, id, &TrackRecord::id);
  return found != library.tracks.end() ? &*found : nullptr;
}

const TrackRecord* best_library_match(const TrackLibrary& library, const TrackLine& line,
                                      std::optional<std::string_view> hint) {
  const TrackRecord* best = nullptr;
  double best_m = infinity;
  for (const TrackRecord& record : library.tracks) {
    if (!hint_allows(hint, record.game_track)) {
      continue;
    }
    // The comparison is strict, so of equally close records the earliest in the library wins.
    if (const auto score_m = record_match_score(record, line); score_m && *score_m < best_m) {
      best = &record;
      best_m = *score_m;
    }
  }
  return best;
}

std::optional<TrackRecord> link_track_to_pack(const TrackLibrary& library,
                                              const TrackRecord& record) {
  if (!library.pack) {
    return std::nullopt;
  }
  const PackCircuit* circuit = find_pack_circuit(*library.pack, line_from_points(record.points));
  if (circuit == nullptr || record.catalog_id == circuit->id) {
    return std::nullopt;
  }
  TrackRecord linked = record;
  linked.catalog_id = circuit->id;
  // An existing name stays, while the tie to the circuit is set either way.
  if (!linked.is_named()) {
    linked.name = circuit->name;
    linked.layout = circuit->layout;
  }
  return linked;
}

// The write comes first because remember takes the record over; its result does not decide whether
// the change is kept.
void save_library_track(TrackLibrary& library, TrackRecord record) {
  std::ignore = write_or_warn(library, record);
  remember(library, std::move(record));
}

Result<TrackRecord> import_track_file(TrackLibrary& library, std::string_view text,
                                      std::string new_id) {
  if (text.size() > max_track_file_bytes) {
    return fail(std::string(track_file_too_large));
  }
  Result<TrackRecord> parsed = parse_track_record(text);
  if (!parsed) {
    return fail("invalid track file: {}", parsed.error());
  }
  TrackRecord record = std::move(*parsed);
  // This first check sees the values as the file states them, so a stated length of 0 is refused
  // even though the length is worked out again below.
  TRY(validate_track_record(record));
  // The length and shape that the file states say nothing about what its points add up to.
  const TrackLine line = line_from_points(record.points);
  record.length_m = line.length();
  record.fingerprint = fingerprint_of(line);
  // Ten equal points may come with a believable length, but they add up to 0 m, and only this
  // second check sees that.
  TRY(validate_track_record(record));

  record.id = std::move(new_id);
  record.name = cut_name(record.name);
  record.layout = cut_name(record.layout);
  record.source = default_track_source;
  // The file's circuit id comes from elsewhere; from here on only the attached pack can supply
  // one.
  record.catalog_id.reset();
  if (auto linked = link_track_to_pack(library, record)) {
    record = std::move(*linked);
  }
  // Writing before remember is what leaves the library unchanged when the disk refuses.
  TRY(write_or_warn(library, record, WhenUnwritable::fail));
  remember(library, record);
  return record;
}

std::vector<double> clean_sector_boundaries(std::span<const double> boundaries) {
  std::vector<double> inside;
  std::ranges::copy_if(boundaries, std::back_inserter(inside), is_sector_boundary);
  std::ranges::sort(inside);
  std::vector<double> cleaned;
  for (const double boundary : inside) {
    // The gap is measured from the last boundary kept: of 0.25, 0.25004 and 0.25012 the second
    // goes and the third stays, 0.00012 after the first.
    if (cleaned.empty() || boundary - cleaned.back() >= min_sector_fraction) {
      cleaned.push_back(boundary);
    }
  }
  return cleaned;
}

bool sector_boundaries_fit(std::span<const double> boundaries) {
  return clean_sector_boundaries(boundaries).size() <= max_sector_boundaries;
}

bool set_library_sectors(TrackLibrary& library, std::string_view id,
                         std::span<const double> boundaries) {
  std::optional<TrackRecord> record = copy_of(library, id);
  // The limit applies to what remains, so a longer list with near repeats can still fit.
  std::vector<double> sectors = clean_sector_boundaries(boundaries);
  if (!record || sectors.size() > max_sector_boundaries) {
    return false;
  }
  record->sectors = std::move(sectors);
  save_library_track(library, std::move(*record));
  return true;
}

bool rename_library_track(TrackLibrary& library, std::string_view id, std::string_view name,
                          std::string_view layout) {
  std::optional<TrackRecord> record = copy_of(library, id);
  if (!record) {
    return false;
  }
  // Trimming first keeps leading blanks from using up the 80 characters.
  record->name = cut_name(trim(name));
  record->layout = cut_name(trim(layout));
  save_library_track(library, std::move(*record));
  return true;
}

std::optional<TrackRecord> duplicate_library_track(TrackLibrary& library, std::string_view id,
                                                   std::string new_id) {
  std::optional<TrackRecord> copy = copy_of(library, id);
  if (copy) {
    // The creation time is copied too, so the copy sorts with its original after a reload.
    copy->id = std::move(new_id);
    copy->name += " (copy)";
    save_library_track(library, *copy);
  }
  return copy;
}

bool delete_library_track(TrackLibrary& library, std::string_view id) {
  // The view may point into a record that is about to go.
  const std::string doomed(id);
  // Going through `unsaved` also drops a text that still waits, which would otherwise bring the
  // track back at the next attempt.
  if (const auto file = track_file_name(library, doomed)) {
    std::ignore = library.unsaved ? library.unsaved->remove(*file) : remove_file(*file);
  }
  return std::erase_if(library.tracks,
                       [&](const TrackRecord& record) { return record.id == doomed; }) > 0;
}

Status write_track_file(const TrackLibrary& library, const TrackRecord& record) {
  return write_record(library, record, WhenUnwritable::wait);
}

std::optional<Path> track_file_name(const TrackLibrary& library, std::string_view id) {
  if (!library.folder) {
    return std::nullopt;
  }
  std::string stem;
  std::ranges::copy_if(id, std::back_inserter(stem), is_file_name_char);
  return *library.folder / (stem + ".json");
}

}  // namespace corvane::track
