// Turns a survey, a cloud of points on a circuit's borders, into lateral offsets from its centre.
#pragma once

#include <span>

#include "track/outline.h"
#include "track/profile.h"

namespace corvane::track {

enum class BorderKind { edge, runoff, wall };
enum class Side { left, right };

// One surveyed point of a border.
struct EdgeSample {
  Point position;
  Point heading;  // Where the surveyor was going: of any length, and near zero when unknown.
  BorderKind kind = BorderKind::edge;
  Side side = Side::left;
};

// The borders on one side of a centre line, as offsets along its normals.
struct Borders {
  Profile edge;
  Profile runoff;  // The outer limit of the run-off.
  Profile wall;
};

struct OffsetProfiles {
  Borders left;
  Borders right;
  double coverage = 0;  // The fraction of the centre points at which both edges were surveyed.
};

// Every profile has one value for each centre point, at least 0.5 m out where it is not absent.
OffsetProfiles edge_offsets(const Outline& centre, std::span<const EdgeSample> samples);

// A track edge runs the whole lap, so all its gaps are filled. Run-off and walls come and go, so
// only their short gaps are.
enum class ProfileMode { edge, outer };

// Drops the offsets that are implausible for the side whose sign is `sign`, fills gaps and smooths.
Profile clean_offset_profile(Profile profile, bool closed, ProfileMode mode, double sign);

}  // namespace corvane::track
