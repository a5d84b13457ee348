#include "assets/asset_table.h"

#include <gmock/gmock.h>

#include "assets/pack.h"
#include "assets/security_policy.h"
#include "base/testing/results.h"

namespace corvane::assets {
namespace {

using ::testing::HasSubstr;
using testing::must;
using ::testing::Not;

class Assets : public ::testing::Test {
 protected:
  const Bytes blob = pack_assets({
      {"/index.html", "page"},
      {"/assets/index-1.js", ""},
      {"/voice/pt-BR/max/f_box_now.mp3", "clip"},
  });
  const AssetTable table{blob};
};

TEST_F(Assets, UnknownPathsGetThePage) {
  for (const char* path : {"", "/", "index.html", "/index", "/assets/", "/voice/en/a.mp3", "/%"}) {
    const AssetReply reply = must(table.resolve_asset(path));
    EXPECT_EQ(as_text(reply.bytes), "page") << path;
    EXPECT_TRUE(reply.is_html()) << path;
  }
  EXPECT_EQ(must(table.resolve_asset("/voice/pt%2DBR/max/f_box_now.mp3")).content_type,
            "audio/mpeg");
  EXPECT_EQ(must(table.resolve_asset("/assets/index-1.js")).content_type, "text/javascript");
}

TEST_F(Assets, AMissingClipIsNotAnsweredWithThePage) {
  EXPECT_EQ(as_text(table.voice_clip("pt-BR/max/f_box_now").value()), "clip");
  for (const char* name : {"", "en/missing", "../index", "pt%2DBR/max/f_box_now"}) {
    EXPECT_EQ(table.voice_clip(name), std::nullopt) << name;
  }
}

TEST_F(Assets, OnlyTheDevelopmentPolicyAdmitsSockets) {
  const std::string policy = content_security_policy(table, PolicyKind::production);
  EXPECT_THAT(
      policy,
      HasSubstr("script-src 'self' 'sha256-47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU=';"));
  EXPECT_THAT(policy, Not(HasSubstr("ws:")));
  EXPECT_THAT(content_security_policy(table, PolicyKind::development), HasSubstr(" ws: http:;"));
}

}  // namespace
}  // namespace corvane::assets
