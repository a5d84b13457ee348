// Made-up circuits for tests, as points about 3 m apart in driving order.
#pragma once

#include <string>
#include <vector>

#include "track/pack/format.h"
#include "track/record.h"
#include "track/world/pack.h"

namespace corvane::track::testing {

// Starts at the origin along +x, at the beginning of a straight, and turns towards +z.
std::vector<Point> oval(double straight_m = 300, double radius_m = 50);

// A loop of about 2 km that matches no rotation or mirror image of itself.
std::vector<Point> lopsided_loop();

std::vector<Point> shifted(std::vector<Point> points, Point by);
std::vector<Point> backwards(std::vector<Point> points);

TrackRecord record_of(std::string id, std::vector<Point> points);

// A closed pack track named "Circuit ID", without a survey.
PackTrack pack_track_of(const std::string& id, const std::vector<Point>& points);

// With edges 4 m to the left and 5 m to the right.
PackTrack surveyed(PackTrack track, std::string updated = "2026-01-01");

// The reverse layout of the pack track `forward_id`.
PackTrack reverse_track_of(const std::string& id, std::string forward_id);

TrackPack pack_of(std::vector<PackTrack> tracks);

// Named "Real Circuit", 4 m wide to the left and 7 m to the right.
WorldTrack world_track_of(const std::vector<Point>& points);

}  // namespace corvane::track::testing
