#pragma once

#include "games/sample.h"

namespace corvane::games {

// Leaves out of a stream of samples what need not travel with every one of them. The texts and the
// standings are several times the size of the rest, and a recording holds each sample whole.
class SamplePacer {
 public:
  // Keeps the texts when they have changed and the standings ten times a second; both always on a
  // new session, car or lap.
  void thin(Sample& sample, double now_ms);

 private:
  SessionInput previous_;
  MetaList meta_;
  double standings_at_ms_ = -infinity;
};

}  // namespace corvane::games
