/*
 * Reads, writes, checks and compares stored tracks. Parsing does not validate, so a caller passes
 * the record through the validator before relying on it. A learned record takes its length and
 * fingerprint from the same line as its points, and matching later tests a driven line against
 * that stored length, then against the points.
 */
#include "track/record.h"

#include <algorithm>
#include <utility>

#include "base/json.h"
#include "track/outline.h"

namespace corvane::track {
namespace {

constexpr size_t max_points = 50'000;
// Room for a full map: 400,000 cells of 5 bytes are 2,000,000 bytes, or 2,666,668 characters of
// base64.
constexpr size_t max_surface_bytes = 2'700'000;

constexpr size_t mismatch_stations = 120;
constexpr double max_mismatch_m = 12;
constexpr double length_tolerance = 0.04;

}  // namespace

Result<TrackRecord> parse_track_record(std::string_view text) {
  return json::read<TrackRecord>(text);
}

std::string serialize_track_record(const TrackRecord& record) {
  return json::write(record, json::Writer::Layout::indented);
}

Status validate_track_record(const TrackRecord& record) {
  if (record.schema_version != track_schema_version) {
    return fail("unsupported track schema {}", record.schema_version);
  }
  if (record.points.size() < min_circuit_points) {
    return fail("track has too few points");
  }
  if (!std::ranges::all_of(record.points, is_finite)) {
    return fail("track contains invalid coordinates");
  }
  if (!std::ranges::all_of(record.sectors, is_sector_boundary)) {
    return fail("sector boundaries must be between 0 and 1");
  }
  if (record.points.size() > max_points || record.sectors.size() > max_sector_boundaries) {
    return fail(std::string(track_file_too_large));
  }
  // NaN passes a plain `<= 0` test, hence the finite check. Matching divides by this length.
  if (!std::isfinite(record.length_m) || record.length_m <= 0) {
    return fail("invalid track length");
  }
  if (record.surface.size() > max_surface_bytes) {
    return fail(std::string(track_file_too_large));
  }
  return {};
}

Fingerprint fingerprint_of(const TrackLine& line) {
  if (line.points.empty()) {
    return {};
  }
  const Point extent = line.bounds.max - line.bounds.min;
  return {line.length(), extent.x, extent.z, line.points.front()};
}

TrackRecord learned_track_record(std::string id, std::string name, std::vector<Point> points,
                                 std::vector<double> sectors, uint64_t sample_count,
                                 int64_t created_ms) {
  TrackLine line = line_from_points(std::move(points));
  // Taken before the points are moved out below, because it reads the first of them.
  const Fingerprint fingerprint = fingerprint_of(line);
  return {.id = std::move(id),
          .name = std::move(name),
          .created = created_ms,
          .sample_count = sample_count,
          .length_m = line.length(),
          .fingerprint = fingerprint,
          .points = std::move(line.points),
          .sectors = std::move(sectors)};
}

double record_line_mismatch(const TrackLine& line, const TrackRecord& record) {
  return line_mismatch(line_from_points(record.points), line, mismatch_stations);
}

std::optional<double> record_match_score(const TrackRecord& record, const TrackLine& line) {
  // Cheap test that spares rebuilding the record's line. For a 5000 m record, 5190 m passes
  // (0.038) and 5210 m does not (0.042). The negated form also turns away NaN.
  if (!(std::abs(line.length() - record.length_m) / record.length_m <= length_tolerance)) {
    return std::nullopt;
  }
  const double mismatch_m = record_line_mismatch(line, record);
  return mismatch_m < max_mismatch_m ? std::optional(mismatch_m) : std::nullopt;
}

}  // namespace corvane::track
