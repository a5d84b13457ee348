/*
 * Keeps a count of consecutive near positions for each candidate and reports the first candidate
 * whose count reaches the required run.
 */
#include "track/detection.h"

namespace corvane::track {
namespace {

constexpr double near_line_m = 12;

}  // namespace

std::vector<DetectionCandidate> detection_candidates(const TrackLibrary& library) {
  std::vector<DetectionCandidate> candidates;
  candidates.reserve(library.tracks.size());
  for (const TrackRecord& record : library.tracks) {
    candidates.push_back({.id = record.id,
                          .line = line_from_points(record.points),
                          .game_track = record.game_track});
  }
  return candidates;
}

std::optional<std::string> detect_track(std::span<DetectionCandidate> candidates, Point position,
                                        std::optional<std::string_view> hint) {
  for (DetectionCandidate& candidate : candidates) {
    const bool near = hint_allows(hint, candidate.game_track) &&
                      line_passes_within(candidate.line, position, near_line_m);
    // One miss discards the whole run. The count is not cleared by a detection, so a further near
    // position reports the track again.
    candidate.hits = near ? candidate.hits + 1 : 0;
    // When two tracks share a stretch and complete their runs together, the earlier one in the
    // library wins.
    if (candidate.hits >= detection_run) {
      return candidate.id;
    }
  }
  return std::nullopt;
}

}  // namespace corvane::track
