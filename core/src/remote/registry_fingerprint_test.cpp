/*
 * Pins the hash of a short list to a fixed value and checks that both the order of the ids and the
 * boundaries between them change it.
 */
#include "remote/registry_fingerprint.h"

#include <gtest/gtest.h>

namespace corvane::remote {
namespace {

TEST(RegistryFingerprint, HashesTheIdsInOrder) {
  const std::string_view ids[] = {"a.b", "c"};
  const std::string_view swapped[] = {"c", "a.b"};
  const std::string_view joined[] = {"a.bc"};
  EXPECT_EQ(registry_fingerprint(ids), "3321c9b02f36e9cb");
  EXPECT_NE(registry_fingerprint(swapped), "3321c9b02f36e9cb");
  EXPECT_NE(registry_fingerprint(joined), "3321c9b02f36e9cb");
  EXPECT_EQ(registry_fingerprint().size(), 16);
}

}  // namespace
}  // namespace corvane::remote
