#include "track/pack/edge_offsets.h"

#include <gmock/gmock.h>

namespace corvane::track {
namespace {

using ::testing::Each;
using ::testing::IsNan;
using ::testing::NanSensitiveDoubleNear;
using ::testing::Pointwise;

constexpr double X = no_value;

TEST(EdgeOffsets, CleansAProfile) {
  const struct {
    const char* name;
    Profile raw;
    bool closed;
    ProfileMode mode;
    Profile cleaned;
  } cases[] = {
      {"implausible", {45, -1.6, X}, false, ProfileMode::edge, {X, X, X}},
      {"pushed to its own side", {-1.4, 0.2}, false, ProfileMode::edge, {0.5, 0.5}},
      {"open ends of an edge", {X, 3, X}, false, ProfileMode::edge, {3, 3, 3}},
      {"open ends of a wall", {X, 3, X}, false, ProfileMode::outer, {X, 3, X}},
      {"short gap", {1, X, X, X, X, 6}, false, ProfileMode::outer, {2, 2.5, 3, 4, 4.5, 5}},
      {"long gap", {1, X, X, X, X, X, 7}, false, ProfileMode::outer, {1, X, X, X, X, X, 7}},
      {"gap across the start", {X, 2, 2, 2, X}, true, ProfileMode::outer, {2, 2, 2, 2, 2}},
  };
  for (const auto& c : cases) {
    EXPECT_THAT(clean_offset_profile(c.raw, c.closed, c.mode, 1),
                Pointwise(NanSensitiveDoubleNear(1e-9), c.cleaned))
        << c.name;
  }
}

TEST(EdgeOffsets, MeasuresBordersFromASurvey) {
  Outline straight;
  std::vector<EdgeSample> samples;
  for (int i = 0; i < 20; ++i) {
    const double x = i * 3.0;
    straight.points.push_back({x, 0});
    if (i >= 15) {
      continue;
    }
    for (const double z : {-4.0, -5.0, -30.0}) {
      samples.push_back({{x, z}, {1, 0}, BorderKind::edge, Side::left});
    }
    samples.push_back({{x, -5.4}, {1, 0}, BorderKind::runoff, Side::left});
    samples.push_back({{x, -20}, {-1, 0}, BorderKind::wall, Side::left});
    samples.push_back({{x, 7}, {}, BorderKind::wall, Side::right});
  }
  const auto [left, right, coverage] = edge_offsets(straight, samples);
  EXPECT_EQ(coverage, 0.75);
  EXPECT_THAT(left.edge, Each(-5)) << "the median";
  EXPECT_THAT(left.runoff, Each(IsNan())) << "hardly beyond the edge";
  EXPECT_THAT(left.wall, Each(IsNan())) << "surveyed in the other direction";
  EXPECT_THAT(right.edge, Each(7)) << "the wall stands in";
  EXPECT_EQ(right.wall[14], 7);
  EXPECT_THAT(right.wall[15], IsNan());
}

}  // namespace
}  // namespace corvane::track
