#include "engine/events.h"

#include <gmock/gmock.h>

namespace corvane::engine {
namespace {

TEST(Events, HaveTheFormThatTheInterfaceReads) {
  TelemetryFrame frame{.seq = 1, .t = 16.5, .cap = 4, .source = 3};
  frame.values[1] = 1.5;
  EXPECT_THAT(event_to_json(frame),
              ::testing::StartsWith(
                  R"({"t":"frame","d":{"seq":1,"t":16.5,"cap":4,"source":3,"v":[null,1.5,null,)"));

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
