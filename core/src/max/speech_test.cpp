/*
 * Pins the speech functions that need no working recogniser: decoding, fitting, language choice,
 * settings, and the error paths. Each test that needs an Ears builds it over a fresh temporary
 * folder serving as both models and library folder, so no library is found there. A file of plain
 * text stands for the model, which is enough to reach the step that loads the library.
 */
#include "max/speech.h"

#include <gmock/gmock.h>

#include "base/json.h"
#include "base/testing/results.h"
#include "base/testing/temp_folder.h"

namespace corvane::max {
namespace {

using corvane::testing::error_of;
using corvane::testing::must;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;

TEST(Pcm, DecodesLittleEndianSamplesAndRefusesBadBase64) {
  EXPECT_THAT(must(decode_pcm("")), IsEmpty());
  // The bytes are 00 01, low byte first: 0x0100 is 256, and 256 / 32768 is 0.0078125.
  EXPECT_THAT(must(decode_pcm("AAE=")), ElementsAre(0.0078125f));
  // Three bytes, 00 01 02: the odd last byte makes no sample and is dropped without an error.
  EXPECT_THAT(must(decode_pcm("AAEC")), ElementsAre(0.0078125f));
  // The bytes 00 80 ff 7f are the two extremes, -32768 and 32767. Dividing by 32768 makes the
  // lowest exactly -1 and keeps the highest just under 1.
  EXPECT_THAT(must(decode_pcm("AID/fw==")), ElementsAre(-1.0f, 32767.0f / 32768));
  EXPECT_EQ(error_of(decode_pcm("AAE")), "Invalid padding");
  // The symbol is given as its character code, 42 for '*', and the offset counts from 0.
  EXPECT_EQ(error_of(decode_pcm("AA*=")), "Invalid symbol 42, offset 2.");
}

TEST(Speech, SamplesArePaddedToOneAndAQuarterSecondsAndCutAtEight) {
  // At 16 kHz, 1.25 s is 20000 samples and 8 s is 128000. One sample short gains one zero at the
  // end; exactly 20000 stay as they are.
  EXPECT_EQ(fit_samples(std::vector<float>(19999, 0.5f)).size(), 20000u);
  EXPECT_EQ(fit_samples(std::vector<float>(19999, 0.5f)).back(), 0.0f);
  EXPECT_EQ(fit_samples(std::vector<float>(20000, 0.5f)).back(), 0.5f);
  EXPECT_EQ(fit_samples(std::vector<float>(200000, 0.5f)).size(), 128000u);
  EXPECT_EQ(fit_samples({}).size(), 20000u);
}

TEST(Speech, EnglishOnlyForExactlyEn) {
  EXPECT_EQ(whisper_language("en"), "en");
  for (const std::string_view lang : {"pt-BR", "en-US", "EN", ""}) {
    EXPECT_EQ(whisper_language(lang), "pt") << lang;
  }
  EXPECT_THAT(initial_prompt("pt"), StartsWith("última volta"));
  EXPECT_THAT(initial_prompt("en"), StartsWith("last lap"));
}

TEST(Speech, WithoutAModelEveryRecognitionFails) {
  const corvane::testing::TempFolder folder;
  Ears ears(folder.path(), folder.path());
  // Empty text decodes to no samples without an error, so the missing model is what fails.
  EXPECT_EQ(error_of(recognize_task(ears, "")), "model");
  // Decoding comes before the model is looked for, so bad input is reported even without one.
  EXPECT_EQ(error_of(recognize_task(ears, "AAE")), "Invalid padding");
  ears.set_config({.lang = "en", .comments = true});
  EXPECT_EQ(current_language(ears), "en");
  EXPECT_TRUE(comments_enabled(ears));

  // A library that is not there is an error, not a crash, and is tried again next time.
  must(write_file(ears.model_path(), "not a model"));
  EXPECT_THAT(error_of(recognize_task(ears, "")), StartsWith("speech recognition library: "));
  EXPECT_THAT(error_of(recognize_task(ears, "")), StartsWith("speech recognition library: "));
}

TEST(Speech, SettingsTakeTheirDefaultsMemberByMember) {
  const corvane::testing::TempFolder folder;
  Ears ears(folder.path(), folder.path());
  EXPECT_EQ(configure(ears, must(json::parse(R"({"lang":"en","enabled":true})"))), "en");
  const EarsConfig english = ears.config();
  EXPECT_EQ(english.lang, "en");
  EXPECT_TRUE(english.enabled);
  EXPECT_FALSE(english.comments || english.discord);
  // The stored language falls back to "pt-BR" while the returned text is empty, so the caller can
  // tell that none was given. The number 1 does not count as true.
  EXPECT_EQ(configure(ears, must(json::parse(R"({"lang":7,"comments":1,"discord":true})"))), "");
  EXPECT_EQ(ears.config().lang, "pt-BR");
  EXPECT_FALSE(ears.config().comments);
  EXPECT_EQ(configure(ears, must(json::parse("[]"))), "");
}

TEST(Speech, TheDiscordRoadListensOnlyWhenOnAndReady) {
  const corvane::testing::TempFolder folder;
  std::vector<std::string> sent;
  const SendHeard send = [&](std::string text, bool) { sent.push_back(std::move(text)); };
  must(write_file(folder.path() / model_file_name, "not a model"));
  Ears ears(folder.path(), folder.path());
  // Nothing is configured yet, so voice commands and the Discord road are both off.
  hear_utterance(ears, std::vector<float>(6400), send);
  configure(ears, must(json::parse(R"({"enabled":true,"discord":true})")));
  EXPECT_TRUE(ears.listening_config());
  // The library is missing here: the utterance is lost and nothing is sent.
  hear_utterance(ears, std::vector<float>(6400), send);
  EXPECT_THAT(sent, IsEmpty());

  // Same settings as above but no model file in that folder, so the model alone makes the
  // difference.
  Ears without_model(folder.path() / "elsewhere", folder.path());
  configure(without_model, must(json::parse(R"({"enabled":true,"discord":true})")));
  EXPECT_FALSE(without_model.listening_config());
}

}  // namespace
}  // namespace corvane::max
