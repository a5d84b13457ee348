// The tracks of one game that were learned by driving, imported or copied.
//
// The files are the lasting state: every change writes the record's file at once, replacing it
// whole, so a library loaded by another thread sees either the old or the new record. A failed
// write is logged and, except for an import, the change stays in memory, and its file waits with
// the library's unsaved tracks, when it has them, for another attempt. A library itself belongs to
// one thread. Pointers to its records last until it is next changed.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/file.h"
#include "track/geometry.h"
#include "track/record.h"
#include "track/unsaved_tracks.h"

namespace corvane::track {

struct LoadedPack;

inline constexpr size_t max_track_file_bytes = size_t{20} * 1024 * 1024;

struct TrackLibrary {
  // Oldest first after loading. Ids need not be unique; the first record with an id counts.
  std::vector<TrackRecord> tracks;
  // What a track learned by driving is called until something names it.
  std::string new_track_name{unknown_track_name};
  // Without a folder the library lives in memory only.
  std::optional<Path> folder;
  // Shared with whoever tries the failed writes again. Without it, a failed write is only logged.
  std::shared_ptr<UnsavedTracks> unsaved;
  // Null when the game has no track pack.
  std::shared_ptr<const LoadedPack> pack;
};

// Creates the folder when it is missing. Files that are not valid tracks are skipped and logged.
// A file that waits in `unsaved` is read as it will be written.
TrackLibrary load_library(const Path& folder, std::shared_ptr<UnsavedTracks> unsaved = nullptr);

// Also links and saves every record that is not tied to a pack circuit yet.
TrackLibrary attach_pack_to_library(TrackLibrary library, std::shared_ptr<const LoadedPack> pack);

const TrackRecord* find_library_track(const TrackLibrary& library, std::string_view id);

// Of the records that match the line and that the game's `hint` allows, the closest; or null.
const TrackRecord* best_library_match(const TrackLibrary& library, const TrackLine& line,
                                      std::optional<std::string_view> hint);

// The record tied to the pack circuit that it follows, and named after it if it had no name.
// None when that changes nothing. Saving it is up to the caller.
std::optional<TrackRecord> link_track_to_pack(const TrackLibrary& library,
                                              const TrackRecord& record);

// Replaces the record with the same id, or appends it.
void save_library_track(TrackLibrary& library, TrackRecord record);

// Adds the track in `text` under a new id. On failure the library is unchanged.
Result<TrackRecord> import_track_file(TrackLibrary& library, std::string_view text,
                                      std::string new_id);

// The boundaries that lie inside the lap, sorted and without near repeats.
std::vector<double> clean_sector_boundaries(std::span<const double> boundaries);

// Whether no more than max_sector_boundaries remain of these once cleaned.
bool sector_boundaries_fit(std::span<const double> boundaries);

// Stores the boundaries cleaned. False, and the old ones stay, when the id is unknown or more than
// max_sector_boundaries remain.
bool set_library_sectors(TrackLibrary& library, std::string_view id,
                         std::span<const double> boundaries);

// Both texts are trimmed and cut to 80 characters. False when the id is unknown.
bool rename_library_track(TrackLibrary& library, std::string_view id, std::string_view name,
                          std::string_view layout);

std::optional<TrackRecord> duplicate_library_track(TrackLibrary& library, std::string_view id,
                                                   std::string new_id);

// Removes every record with the id, and its file. False when there was none.
bool delete_library_track(TrackLibrary& library, std::string_view id);

// Refuses a record that could not be loaded again. Without a folder there is nothing to do. A
// record that could be loaded, but not written, waits in `unsaved`.
Status write_track_file(const TrackLibrary& library, const TrackRecord& record);

// Only the ASCII letters, digits and hyphens of an id reach the file's name.
std::optional<Path> track_file_name(const TrackLibrary& library, std::string_view id);

}  // namespace corvane::track
