#include "analysis/trace.h"

#include <gtest/gtest.h>

#include "analysis/testing/traces.h"

namespace corvane::analysis {
namespace {

TEST(Trace, ReachesThePageWithGapsAsNullAndTheFirstOfARepeatedChannel) {
  const LapTrace trace = testing::trace_of({{"a", {0.1f, testing::gap}}, {"a", {1, 2}}});
  EXPECT_EQ(trace_json(trace).text,
            R"({"channels":{"a":[0.10000000149011612,null]},"hz":20.0,"t":[0.0,50.0]})");
}

}  // namespace
}  // namespace corvane::analysis
