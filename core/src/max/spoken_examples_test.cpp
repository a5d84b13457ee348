#include <map>
#include <regex>

#include <gmock/gmock.h>

#include "base/file.h"
#include "max/phrase.h"

namespace corvane::max {
namespace {

// The settings page lists questions to ask Max, in both languages. Each one, said as written, must
// reach the intent it stands for, or the driver learns a question that Max does not understand.
const std::map<std::string, std::vector<MaxIntent>> intent_of_example{
    {"times.1", {MaxIntent::LastLap}},
    {"times.2", {MaxIntent::BestLap}},
    {"times.3", {MaxIntent::Delta}},
    {"times.4", {MaxIntent::FastestLap}},
    {"times.5", {MaxIntent::Pace}},
    {"times.6", {MaxIntent::WhereLosing}},
    {"fuel.1", {MaxIntent::Fuel}},
    {"fuel.2", {MaxIntent::FuelLaps}},
    {"fuel.3", {MaxIntent::FuelToFinish}},
    {"fuel.4", {MaxIntent::FuelUsage}},
    {"fuel.5", {MaxIntent::FuelToAdd}},
    {"race.1", {MaxIntent::Position}},
    {"race.2", {MaxIntent::Remaining}},
    {"race.3", {MaxIntent::GapAhead}},
    {"race.4", {MaxIntent::GapBehind}},
    {"race.5", {MaxIntent::Leader}},
    {"race.6", {MaxIntent::Report}},
    {"car.1", {MaxIntent::Tyres}},
    {"car.2", {MaxIntent::TyreWear}},
    {"car.3", {MaxIntent::Pressures}},
    {"car.4", {MaxIntent::Engine}},
    {"car.5", {MaxIntent::Brakes}},
    {"car.6", {MaxIntent::Damage}},
    {"pit.1", {MaxIntent::PitAdvice}},
    {"pit.2", {MaxIntent::RemindBox}},
    {"pit.3", {MaxIntent::TyreAge}},
    {"pit.4", {MaxIntent::Weather, MaxIntent::WhoAround}},
    {"control.1", {MaxIntent::Quiet, MaxIntent::Talk}},
    {"control.2", {MaxIntent::Less, MaxIntent::More}},
    {"control.3", {MaxIntent::Repeat}},
};

// The intent of one question, addressed by name or following an answer; none when Max would not
// understand it.
std::optional<MaxIntent> intent_of(std::string_view question) {
  const std::string text = normalize_text(question);
  const std::vector<std::string_view> words = split_words(text);
  const size_t name = !words.empty() && is_wake_word(words.front()) ? 1 : 0;
  const auto chosen = choose_intent(std::span(words).subspan(name));
  return chosen ? std::optional(chosen->intent) : std::nullopt;
}

TEST(SpokenExamples, EveryExampleOfTheSettingsPageIsUnderstood) {
  const std::regex line(R"re("max\.q\.(\w+\.\d+)": "([^"]*)")re");
  for (const char* lang : {"en", "pt-BR"}) {
    const Path file = Path(CORVANE_SOURCE_DIR) / "ui/src/i18n" / lang / "voice.ts";
    const auto text = read_file(file);
    ASSERT_TRUE(text) << file;
    std::map<std::string, std::string> examples;
    const std::string& content = *text;
    for (auto match = std::sregex_iterator(content.begin(), content.end(), line);
         match != std::sregex_iterator(); ++match) {
      examples[(*match)[1]] = (*match)[2];
    }
    ASSERT_EQ(examples.size(), intent_of_example.size()) << lang;
    for (const auto& [key, intents] : intent_of_example) {
      ASSERT_TRUE(examples.contains(key)) << lang << " " << key;
      const std::string& example = examples[key];
      // "Max, quiet / Max, you can talk" shows two questions.
      std::vector<std::string> questions;
      std::string rest = example;
      for (size_t at = rest.find(" / "); at != std::string::npos; at = rest.find(" / ")) {
        questions.push_back(rest.substr(0, at));
        rest = rest.substr(at + 3);
      }
      questions.push_back(rest);
      ASSERT_EQ(questions.size(), intents.size()) << lang << " " << example;
      for (size_t i = 0; i < questions.size(); ++i) {
        EXPECT_EQ(intent_of(questions[i]), intents[i]) << lang << ": " << questions[i];
      }
    }
  }
}

}  // namespace
}  // namespace corvane::max
