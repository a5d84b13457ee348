/*
 * Generates the declarations in memory and compares them with the checked-in copy, which it only
 * reads.
 */
#include "application/page_declarations.h"

#include <gtest/gtest.h>

#include "base/file.h"
#include "base/testing/game_data.h"
#include "base/testing/results.h"

namespace corvane::application {
namespace {

using testing::must;

TEST(PageDeclarations, ThePagesCopyIsCurrent) {
  // EXPECT_TRUE around == keeps a mismatch from printing both whole texts, as EXPECT_EQ would.
  EXPECT_TRUE(must(read_file(testing::source_file(page_declarations_file))) ==
              must(page_declarations()))
      << "run corvane-devtools gen-registry";
}

}  // namespace
}  // namespace corvane::application
