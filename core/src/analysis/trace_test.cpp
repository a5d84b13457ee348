/*
 * Checks the exact JSON text of a trace: floats appear with their widened double digits, a gap
 * becomes null, and the later "a" replaces the earlier.
 */
#include "analysis/trace.h"

#include <gtest/gtest.h>

#include "analysis/testing/traces.h"

namespace corvane::analysis {
namespace {

TEST(Trace, ReachesThePageWithGapsAsNullAndTheLastOfARepeatedChannel) {
  const LapTrace trace =
      testing::trace_of({{"a", {1, 2}}, {"b", {3, 4}}, {"a", {0.1f, testing::gap}}});
  EXPECT_EQ(trace_json(trace).text,
            R"({"channels":{"a":[0.10000000149011612,null],"b":[3.0,4.0]},"hz":20.0,)"
            R"("t":[0.0,50.0]})");
}

}  // namespace
}  // namespace corvane::analysis
