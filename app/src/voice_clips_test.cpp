/*
 * Decodes the voice clips embedded in the program and checks that they exist, have the expected
 * format and can be heard. decode reduces an MP3 to sample rate, MPEG version, length and
 * loudness, and the tests compare these with what each clip needs. The fixture skips its tests in
 * a build without clips.
 */
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <mpg123.h>

#include "assets/asset_table.h"
#include "engineer/clips.h"
#include "max/vocabulary.h"

namespace corvane::assets {
namespace {

constexpr size_t id3_tag_bytes = 45;

// The version starts at -1 because MPG123_1_0 is 0, so an unset version cannot pass for a real
// one.
struct Decoded {
  long rate = 0;
  int version = -1;
  double seconds = 0;
  // Root mean square of the samples, 1 for full scale.
  double level = 0;
};

// Decodes a whole MP3 from memory; nothing when libmpg123 refuses it.
std::optional<Decoded> decode(const Bytes& mp3) {
  // The deleter frees the handle on each of the returns below.
  const std::unique_ptr<mpg123_handle, decltype(&mpg123_delete)> handle(
      mpg123_new(nullptr, nullptr), &mpg123_delete);
  // The whole file is fed at once, so a later MPG123_NEED_MORE means the end of the data, not a
  // wait for more. The flag mixes stereo down to one channel.
  if (!handle || mpg123_param(handle.get(), MPG123_FLAGS, MPG123_MONO_MIX, 0) != MPG123_OK ||
      mpg123_open_feed(handle.get()) != MPG123_OK ||
      mpg123_feed(handle.get(), reinterpret_cast<const unsigned char*>(mp3.data()), mp3.size()) !=
          MPG123_OK) {
    return std::nullopt;
  }
  Decoded decoded;
  std::vector<unsigned char> buffer(1 << 16);
  double squares = 0;
  size_t samples = 0;
  int channels = 1;
  for (;;) {
    size_t done = 0;
    const int status = mpg123_read(handle.get(), buffer.data(), buffer.size(), &done);
    // libmpg123 reports the format before it delivers samples, and rate and version are taken at
    // that moment. The loop then goes on reading.
    if (status == MPG123_NEW_FORMAT) {
      int encoding = 0;
      mpg123_getformat(handle.get(), &decoded.rate, &channels, &encoding);
      mpg123_frameinfo2 info{};
      mpg123_info2(handle.get(), &info);
      decoded.version = info.version;
    }
    const auto* pcm = reinterpret_cast<const int16_t*>(buffer.data());
    for (size_t i = 0; i < done / sizeof(int16_t); ++i) {
      const double sample = pcm[i];
      squares += sample * sample;
    }
    // Added before the status is judged, because the last call can bring samples together with its
    // end status.
    samples += done / sizeof(int16_t);
    if (status == MPG123_NEED_MORE || status == MPG123_DONE) {
      break;
    }
    if (status != MPG123_OK && status != MPG123_NEW_FORMAT) {
      return std::nullopt;
    }
  }
  // Data without audio frames ends here; both values are divisors below.
  if (decoded.rate == 0 || samples == 0) {
    return std::nullopt;
  }
  // At 44100 Hz, 22050 mono samples last 0.5 s. Samples are signed 16-bit, so dividing by 32768
  // puts the level between 0 and 1: a steady 16384 gives 0.5.
  decoded.seconds = static_cast<double>(samples) / channels / decoded.rate;
  decoded.level = std::sqrt(squares / static_cast<double>(samples)) / 32768;
  return decoded;
}

class VoiceClips : public testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp also keeps the test body from running.
    if (!CORVANE_VOICE_CLIPS) {
      GTEST_SKIP() << "this build has no voice clips: festival, espeak-ng or ffmpeg was missing";
    }
  }
};

// Every name that the race engineer or Max can send has a clip that sounds, in both languages,
// in the format that the page and the Discord bot expect of its group.
TEST_F(VoiceClips, EveryClipTheCodeNamesSoundsInBothLanguages) {
  struct Group {
    std::string folder;
    std::vector<std::string> names;
    long rate;
    int version;
  };
  // The folder becomes part of the clip name, as in "en/volta_01" and "en/max/tp160". Rate and
  // version belong together: MPEG-1 audio has 44100 Hz but not 16000 Hz, which needs MPEG-2.
  const std::vector<Group> groups{
      {"", {engineer::clip_keys.begin(), engineer::clip_keys.end()}, 44100, MPG123_1_0},
      {"max/", max::clip_vocabulary(), 16000, MPG123_2_0},
  };
  // The exact counts keep a shortened list from passing unnoticed; a change to either vocabulary
  // has to be repeated here and in the final total.
  ASSERT_EQ(groups[0].names.size(), 49u);
  ASSERT_EQ(groups[1].names.size(), 1413u);
  size_t checked = 0;
  for (const std::string lang : {"en", "pt-BR"}) {
    for (const Group& group : groups) {
      for (const std::string& name : group.names) {
        const std::string clip = fmt::format("{}/{}{}", lang, group.folder, name);
        const auto mp3 = embedded_page().voice_clip(clip);
        ASSERT_TRUE(mp3) << clip;
        // A clip that holds nothing beyond its tag fails here, and the four bytes read next are
        // known to exist.
        ASSERT_GT(mp3->size(), id3_tag_bytes) << clip;
        // The byte after "ID3" is the tag's major version, here ID3v2.4.
        EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(mp3->data()), 4), "ID3\x04")
            << clip;
        const auto sound = decode(*mp3);
        ASSERT_TRUE(sound) << clip;
        EXPECT_EQ(sound->rate, group.rate) << clip;
        EXPECT_EQ(sound->version, group.version) << clip;
        EXPECT_GT(sound->seconds, 0.25) << clip;
        EXPECT_GT(sound->level, 0.01) << clip << " is silent";
        ++checked;
      }
    }
  }
  EXPECT_EQ(checked, 2 * (49u + 1413u));
}

// The Discord bot's voice test asks how the track stands 1.5 s into it.
TEST_F(VoiceClips, TheTestLineOutlastsTheBotsCheck) {
  for (const char* clip : {"en/volta_01", "pt-BR/volta_01"}) {
    const auto mp3 = embedded_page().voice_clip(clip);
    ASSERT_TRUE(mp3) << clip;
    // A clip that cannot be decoded counts as 0 s and fails the comparison, instead of an empty
    // optional being dereferenced.
    EXPECT_GT(decode(*mp3).value_or(Decoded{}).seconds, 2.0) << clip;
  }
}

TEST_F(VoiceClips, RadioSoundsAreShortAndNamesOutsideTheSeriesAreAbsent) {
  for (const char* clip : {"radio/bip_in", "radio/bip_out"}) {
    const auto mp3 = embedded_page().voice_clip(clip);
    ASSERT_TRUE(mp3) << clip;
    const auto sound = decode(*mp3);
    ASSERT_TRUE(sound) << clip;
    EXPECT_LT(sound->seconds, 0.3) << clip;
    EXPECT_GT(sound->level, 0.05) << clip;
  }
  // Some of these are close to names that exist, such as tp155 beside tp160: a lookup has to miss
  // rather than return a neighbour.
  for (const char* clip : {"pt-BR/box_02", "en/geral_01", "en/max/tp155", "en/max/pc101",
                           "en/max/lt19", "es/volta_01"}) {
    EXPECT_FALSE(embedded_page().voice_clip(clip)) << clip;
  }
  for (const char* clip : {"en/max/tp160", "en/max/tp1200", "en/max/tp0", "en/max/ltd0"}) {
    EXPECT_TRUE(embedded_page().voice_clip(clip)) << clip;
  }
}

}  // namespace
}  // namespace corvane::assets
