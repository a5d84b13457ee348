/*
 * Checks version parsing and ranking with a ladder of ascending versions and a list of texts that
 * must be refused.
 */
#include "updater/version.h"

#include <gmock/gmock.h>

#include "base/testing/results.h"

namespace corvane::updater {
namespace {

using corvane::testing::error_of;
using corvane::testing::must;

TEST(Version, RanksAsSemanticVersionsDo) {
  // Each entry must rank directly above the one before it, so a new version has to go in at its
  // place. beta.2 before beta.11 shows that numeric identifiers compare as numbers, not as text.
  const std::vector<std::string> ascending = {
      "0.7.0-alpha",   "0.7.0-alpha.1", "0.7.0-alpha.beta",
      "0.7.0-beta",    "0.7.0-beta.2",  "0.7.0-beta.11",
      "0.7.0-rc.1",    "0.7.0",         "0.7.0+build.1",
      "0.7.0+build.2", "0.7.1",         "0.10.0",
      "1.0.0",
  };
  for (size_t i = 0; i + 1 < ascending.size(); ++i) {
    SCOPED_TRACE(ascending[i] + " < " + ascending[i + 1]);
    const Version lower = must(parse_version(ascending[i]));
    const Version higher = must(parse_version(ascending[i + 1]));
    EXPECT_EQ(compare(lower, higher), std::strong_ordering::less);
    EXPECT_EQ(compare(higher, lower), std::strong_ordering::greater);
    EXPECT_EQ(compare(higher, higher), std::strong_ordering::equal);
  }
}

TEST(Version, RefusesWhatIsNotOne) {
  for (const std::string text :
       {"", "0.8", "0.8.0.1", "v0.8.0", "0.08.0", "0.8.0-", "0.8.0-beta..1", "0.8.0-01", "0.8.0+",
        "0.8.0-bé", "0.8.x", " 0.8.0"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(parse_version(text));
  }
  EXPECT_EQ(error_of(parse_version("0.8")), "invalid version: 0.8");
  // A lone 0 is allowed, and 5114f85 is alphanumeric because of its letter, so the leading-zero
  // rule touches neither.
  EXPECT_TRUE(parse_version("0.8.0-0.3.7+exp.sha.5114f85"));
}

}  // namespace
}  // namespace corvane::updater
