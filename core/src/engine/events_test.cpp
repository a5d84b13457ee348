/*
 * Compares the text from event_to_json with literal JSON for frames, meta, standings, engineer
 * callouts and three kinds of notice. The frame is checked twice, by its start and then as a
 * whole, and the other events go through a table of pairs. A change to a field's name or order, or
 * to the way a number is written, fails here.
 */
#include "engine/events.h"

#include <gmock/gmock.h>

#include "base/json.h"
#include "base/testing/results.h"

namespace corvane::engine {
namespace {

using corvane::testing::must;

TEST(Events, HaveTheFormThatTheInterfaceReads) {
  TelemetryFrame frame{.seq = 1, .t = 16.5, .cap = 4, .source = 3};
  frame.values[1] = 1.5;
  EXPECT_THAT(event_to_json(frame),
              ::testing::StartsWith(
                  R"({"t":"frame","d":{"seq":1,"t":16.5,"cap":4,"source":3,"v":[null,1.5,null,)"));

  // Whole, as the page and the overlays read it.
  frame.values = normalized::empty_frame();
  // Each reading is parsed and must be written back as the same text, so the list has to hold
  // numbers in the writer's own form, such as 1e-07 and not 1e-7.
  const std::string_view readings[] = {"0.0", "-0.0", "250.0", "-3.25", "1e-07", "6.02e+23"};
  for (size_t i = 0; i < std::size(readings); ++i) {
    frame.values[i] = must(json::read<double>(readings[i]));
  }
  std::string whole = R"({"t":"frame","d":{"seq":1,"t":16.5,"cap":4,"source":3,"v":[)";
  for (size_t i = 0; i < frame.values.size(); ++i) {
    whole += i == 0 ? "" : ",";
    whole += i < std::size(readings) ? readings[i] : "null";
  }
  EXPECT_EQ(event_to_json(frame), whole + "]}}");

  // The first two show that empty data is written as {} or [], not as null.
  const std::pair<std::string, const char*> cases[] = {
      {event_to_json(MetaMap()), R"({"t":"meta","d":{}})"},
      {event_to_json(std::vector<games::CarStanding>()), R"({"t":"standings","d":[]})"},
      {event_to_json(EngineerCallout{"saida_02", EngineerTier::important}),
       R"({"t":"engineer","d":{"id":"saida_02","tier":"important"}})"},
      {event_to_json(notice::ConnectionLost{}), R"({"t":"notice","d":{"kind":"connectionLost"}})"},
      {event_to_json(notice::Error{"error.fileWrite", "full"}),
       R"({"t":"notice","d":{"kind":"error","key":"error.fileWrite","detail":"full"}})"},
      {event_to_json(notice::Session{session::TrackLearned{"7", "Spa"}}),
       R"({"t":"notice","d":{"kind":"session",)"
       R"("notice":{"kind":"trackLearned","trackId":"7","name":"Spa"}}})"},
  };
  for (const auto& [written, expected] : cases) {
    EXPECT_EQ(written, expected);
  }
}

}  // namespace
}  // namespace corvane::engine
