/*
 * Feeds repeated positions to two candidates with the same line, so that only run length, library
 * order and the hint can decide between them.
 */
#include "track/detection.h"

#include <gtest/gtest.h>

#include "track/testing/circuits.h"

namespace corvane::track {
namespace {

class Detection : public ::testing::Test {
 protected:
  Detection() {
    TrackLibrary library;
    library.tracks = {testing::record_of("tied", testing::oval()),
                      testing::record_of("free", testing::oval())};
    library.tracks[0].game_track = "monza";
    candidates_ = detection_candidates(library);
  }

  // What the last of `calls` calls at one position detects.
  std::optional<std::string> stay(Point position, unsigned calls,
                                  std::optional<std::string_view> hint = std::nullopt) {
    // The counts live in `candidates_` and carry over from one call of this helper to the next.
    std::optional<std::string> detected;
    for (unsigned i = 0; i < calls; ++i) {
      detected = detect_track(candidates_, position, hint);
    }
    return detected;
  }

  static constexpr Point on_track{100, 11.9};

 private:
  std::vector<DetectionCandidate> candidates_;
};

TEST_F(Detection, NeedsAnUnbrokenRunNearTheLine) {
  // The limit itself, 12 m, already counts as off the line, and so does a position without values.
  // Either must undo a run that is one short of complete.
  for (const Point off_track : {Point{100, 12}, Point{no_value, 0}}) {
    EXPECT_EQ(stay(on_track, detection_run - 1), std::nullopt);
    EXPECT_EQ(stay(off_track, 1), std::nullopt);
  }
  EXPECT_EQ(stay(on_track, detection_run), "tied");
}

TEST_F(Detection, AHintRulesOutTracksTiedToAnotherCircuit) {
  EXPECT_EQ(stay(on_track, detection_run, "spa"), "free");
  // "tied" was ruled out above and starts from 0 here. On the last call its run completes, and it
  // comes before "free" in the library.
  EXPECT_EQ(stay(on_track, detection_run, "monza"), "tied");
}

}  // namespace
}  // namespace corvane::track
