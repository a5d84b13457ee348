#include "platform/origin.h"

#include <gtest/gtest.h>

namespace corvane::platform {
namespace {

TEST(Origin, NamesTheSchemeAndAuthorityOnly) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"corvane://app/", "corvane://app"},
      {"CORVANE://App/index.html?window=main", "corvane://app"},
      {"http://127.0.0.1:1420", "http://127.0.0.1:1420"},
      {"http://127.0.0.1:14200/", "http://127.0.0.1:14200"},
      {"http://127.0.0.1:1420@elsewhere.test/", ""},
      {"http://127.0.0.1:1420\\@elsewhere.test/", "http://127.0.0.1:1420"},
      {"about:blank", ""},
      {"file:///etc/passwd", ""},
      {"://app/", ""},
      {"", ""},
  };
  for (const auto& [url, origin] : cases) {
    EXPECT_EQ(origin_of(url), origin) << url;
  }
}

}  // namespace
}  // namespace corvane::platform
