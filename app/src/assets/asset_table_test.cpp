/*
 * Tests that pack files into a blob with pack_assets() and read them back through AssetTable. The
 * fixture's small blob serves the look-up rules, where resolve_asset() falls back to the page
 * while file() and voice_clip() answer nothing, and the policy text built from the table's
 * digests. The last test lays its own blob over protected memory to show what opening a table
 * touches.
 */
#include "assets/asset_table.h"

#include <cstring>

#include <gmock/gmock.h>
#include <sys/mman.h>
#include <unistd.h>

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
  // The table keeps views into `blob`, so `blob` must stay declared above it: members are built in
  // order and destroyed in reverse.
  const AssetTable table{blob};
};

TEST_F(Assets, UnknownPathsGetThePage) {
  for (const char* path : {"", "/", "index.html", "/index", "/assets/", "/voice/en/a.mp3", "/%"}) {
    const AssetReply reply = must(table.resolve_asset(path));
    EXPECT_EQ(as_text(reply.bytes), "page") << path;
    EXPECT_TRUE(reply.is_html()) << path;
  }
  // "%2D" decodes to "-", which gives the packed key. The audio type shows that the clip itself
  // was found and not the page in its place.
  EXPECT_EQ(must(table.resolve_asset("/voice/pt%2DBR/max/f_box_now.mp3")).content_type,
            "audio/mpeg");
  EXPECT_EQ(must(table.resolve_asset("/assets/index-1.js")).content_type, "text/javascript");
}

TEST_F(Assets, AFileIsFoundOnlyByItsOwnName) {
  EXPECT_EQ(as_text(table.file("index.html").value().bytes), "page");
  EXPECT_EQ(table.file("assets/index-1.js").value().content_type, "text/javascript");
  // The last path is the one that resolve_asset() decodes and finds; here the "%2D" is compared as
  // it stands, so it names nothing.
  for (const char* path : {"", "index", "assets/", "voice/pt%2DBR/max/f_box_now.mp3"}) {
    EXPECT_FALSE(table.file(path)) << path;
  }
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

// The streams are most of the program's size: opening the table must leave them unread, so that
// only the files that are asked for are ever loaded. Here every page of them is unreadable.
TEST(AssetTableOpening, ReadsNoStream) {
  const std::map<std::string, std::string> files = {
      {"/index.html", "page"},
      {"/voice/en/a.mp3", std::string(20000, 'a')},
      {"/voice/en/b.mp3", std::string(20000, 'b')},
  };
  const Bytes blob = pack_assets(files);
  // The index's length, worked out from the blob's layout. No key here is a script, so the digests
  // take no bytes: 4 + 0 + 4 for the head, 27 for "/index.html" and 31 for each clip make 97.
  size_t index_length = 4 + AssetTable(blob).script_digests().size() + 4;
  for (const auto& [key, content] : files) {
    index_length += 4 + key.size() + 3 * 4;
  }
  const auto page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  // mprotect() works on whole pages, so the blob is shifted until its streams begin on a page
  // boundary. With pages of 4096 bytes, start is 3999 and the streams begin at 4096. The outer
  // remainder turns a full page into 0 when the index already ends on a boundary.
  const size_t start = (page - index_length % page) % page;
  const size_t mapped = (start + blob.size() + page - 1) / page * page;
  auto* const area = static_cast<uint8_t*>(
      mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
  ASSERT_NE(area, MAP_FAILED);
  std::memcpy(area + start, blob.data(), blob.size());
  uint8_t* const streams = area + start + index_length;
  ASSERT_EQ(mprotect(streams, area + mapped - streams, PROT_NONE), 0);

  // The streams have no access rights at this point, so a constructor that read one byte of them
  // would crash the test.
  const AssetTable table(ByteView(area + start, blob.size()));

  ASSERT_EQ(mprotect(streams, area + mapped - streams, PROT_READ), 0);
  EXPECT_EQ(as_text(table.voice_clip("en/b").value()), files.at("/voice/en/b.mp3"));
  EXPECT_EQ(as_text(must(table.resolve_asset("/")).bytes), "page");
  munmap(area, mapped);
}

}  // namespace
}  // namespace corvane::assets
