/*
 * Exercises writing a stored session to JSON text, reading that text back and importing it into a
 * store. The fixture builds one session and keeps it twice, as text and as the structure read from
 * it; tests damage one or the other, import the result and look at the error or at what was
 * stored. The reader is also tested without a store, on JSON put together by hand, to pin down
 * which forms it accepts and which it calls damaged.
 */
#include "analysis/testing/traces.h"
#include "base/clock.h"
#include "base/json.h"
#include "base/text.h"
#include "share/export.h"
#include "share/import.h"
#include "share/session_file.h"
#include "storage/import.h"
#include "storage/laps.h"
#include "storage/sessions.h"
#include "storage/testing/store_fixture.h"

namespace corvane::share {
namespace {

using testing::error_of;
using testing::must;

class SessionFiles : public testing::StoreTest {
 protected:
  // The tab and the trailing space around the driver are deliberate: the tests expect plain "Ana"
  // back. `file` is read from `text`, so both start with the same content, and changing one later
  // does not change the other.
  SessionFiles() {
    add_session("s");
    add_analysed_lap("s", 1, analysis::testing::drive_lap(900, {300}));
    text = must(build_session_file(store, "s", "\tAna "));
    file = must(read_session_file(text));
  }

  // Writes `file` as it stands now, so a test edits the member first and then calls this.
  ImportedSession import_file() { return must(import_session(store, json::write(file))); }

  std::string text;
  SessionFile file;
};

TEST_F(SessionFiles, AnImportHasTheSameLapsAndKeepsItsDriver) {
  const ImportedSession imported = import_file();
  EXPECT_EQ(imported.driver, "Ana");
  // Exporting the imported session under another name still gives "Ana": the driver that came with
  // the file wins over the name passed in.
  const SessionFile again =
      must(read_session_file(must(build_session_file(store, imported.session_id, "Bia"))));
  EXPECT_EQ(again.driver, "Ana");
  EXPECT_EQ(again.session.context, testing::monza_race());
  EXPECT_EQ(json::write(again.laps), json::write(file.laps));
  EXPECT_EQ(json::write(must(storage::list_lap_analyses(store, imported.session_id))),
            json::write(must(storage::list_lap_analyses(store, "s"))));

  // Importing the same content twice finds the session already stored and adds no row. The changed
  // driver below does make a new one, which gives three sessions: "s", the first import and the
  // one whose blank driver became "?".
  EXPECT_EQ(import_file().session_id, imported.session_id);
  file.driver = "\n";
  EXPECT_EQ(import_file().driver, "?");
  EXPECT_EQ(count("sessions"), 3);
}

TEST_F(SessionFiles, OnlyCompletedOwnSessionsWithLapsAreUploaded) {
  const std::string refused = "only completed own sessions can be uploaded";
  EXPECT_TRUE(export_online_session(store, "s", ""));
  // An imported session is refused although its original has just been accepted, because it is not
  // the user's own.
  EXPECT_EQ(error_of(export_online_session(store, import_file().session_id, "")), refused);
  // This changes the rows that exist now. "empty" is added afterwards and so is not interrupted,
  // which lets it get past the status check and fail for its lack of laps.
  run("UPDATE sessions SET status = 'interrupted'");
  EXPECT_EQ(error_of(export_online_session(store, "s", "")), refused);
  add_session("empty");
  EXPECT_EQ(error_of(export_online_session(store, "empty", "")), "this session has no laps");
  EXPECT_EQ(error_of(export_online_session(store, "other", "")), "session not found");
}

TEST_F(SessionFiles, ARefusedFileStoresNothing) {
  const std::string foreign = "not a Corvane session file";
  const std::string newer =
      "this session file is from a newer version of the app: update it to open the file";
  const std::string damaged = "the session file is damaged";
  // Works on the exact spelling the writer produces. If that spelling changes, a pattern may match
  // nothing, and the case then imports an undamaged file.
  const auto with = [&](std::string_view from, std::string_view to) {
    return replace_all(text, from, to);
  };
  // The laps are copies of one another, lap id included, so two of them are enough for the
  // repeated id error.
  const auto with_laps = [&](size_t laps, double time_ms) {
    SessionFile changed = file;
    changed.laps.assign(laps, {.summary = testing::clean_lap(1, time_ms)});
    return json::write(changed);
  };
  // Each case pairs a text with its exact error. A missing version is reported like one that is
  // too new, and one lap over the maximum gives the same message as no laps. The last case must
  // fail for its size, with three million open brackets.
  const std::pair<std::string, std::string> cases[] = {
      {text.substr(0, text.size() - 1), foreign},
      {with("-session", "-track"), foreign},
      {with(R"("version":2)", R"("version":3)"), newer},
      {with(R"("version":2,)", ""), newer},
      {with(R"("id":)", R"("sessionId":)"), damaged},
      {with(R"("race")", "null"), damaged},
      {with(R"("avgSpeed":0.0)", R"("avgSpeed":null)"), damaged},
      {with_laps(0, 1), "the session file has no laps"},
      {with_laps(max_session_file_laps + 1, 1), "the session file has no laps"},
      {with_laps(1, 0), "the session file has no readable laps"},
      {with_laps(2, 1), storage::repeated_lap_id},
      {with(R"("laps":[)", R"("laps":)" + std::string(3'000'000, '[')), session_file_too_large},
  };
  for (const auto& [hostile, error] : cases) {
    // The text is cut to 500 characters so that the huge case cannot flood the test output.
    EXPECT_EQ(error_of(import_session(store, hostile)), error) << hostile.substr(0, 500);
  }
  // Only the fixture's own session and lap may remain. Some cases fail late, over the laps, and
  // those must leave no session row behind either.
  EXPECT_EQ(count("sessions"), 1);
  EXPECT_EQ(count("stored_laps"), 1);
}

TEST_F(SessionFiles, ARepeatedMemberHasItsLastValue) {
  // The first value even has the wrong type: a member that is overridden later must not make the
  // file damaged.
  const std::string repeated = replace_all(text, R"("number":1)", R"("number":"?","number":7)");
  EXPECT_EQ(must(read_session_file(repeated)).laps.at(0).summary.number, 7);
}

// A file written by hand, as another installation or an old version of the app might.
TEST(SessionFileReader, FollowsTheFormsOfTheFormat) {
  // The closing brace is left out on purpose, so that a case can append members before closing the
  // object itself.
  const std::string summary =
      R"({"number":-1,"timeMs":90,"estimated":false,"valid":true,"avgSpeed":1,"maxSpeed":2,)"
      R"("fullThrottlePct":3,"brakingPct":4,"coastingPct":5,"offTrackEvents":0,)"
      R"("sectorTimes":[31.5,null,29],"hasSamples":false,"extra":{})";
  // `session` is pasted straight after the track name, so what is passed must be empty or begin
  // with a comma.
  const auto file = [](std::string_view session, std::string_view lap) {
    return fmt::format(R"({{"format":"kelvra7-session","version":0,"appVersion":"0.1",)"
                       R"("driver":"D","exportedMs":1,"unknown":[1],)"
                       R"("session":{{"id":"x","startedMs":1,"carCode":2,"carName":"C",)"
                       R"("trackName":"T"{}}},"laps":[{}]}})",
                       session, lap);
  };
  const auto lap_of = [&](std::string_view lap) {
    return must(read_session_file(file("", lap))).laps.at(0);
  };
  const FileLap plain = lap_of(fmt::format("{{\"summary\":{}}}}}", summary));
  EXPECT_EQ(plain.summary.number, -1);
  EXPECT_EQ(plain.summary.time_ms, 90.0);
  EXPECT_EQ(json::write(plain.summary.sector_times), "[31.5,null,29.0]");
  EXPECT_FALSE(plain.summary.has_trace || plain.summary.drift || plain.summary.setup);
  EXPECT_EQ(plain.summary.lap_id, "");
  // A lap may also be an array of exactly three elements, with the summary first; the damaged
  // cases below try one and four.
  EXPECT_FALSE(lap_of(fmt::format("[{}}},null,null]", summary)).samples);
  EXPECT_TRUE(lap_of(fmt::format(R"([{},"setup":[]}},"?",null])", summary)).summary.setup);

  const FileSession session =
      must(read_session_file(file(R"(,"gameId":null,"sessionType":{"race":null})",
                                  fmt::format("[{}}},null,null]", summary))))
          .session;
  EXPECT_EQ(session.context.session_type, games::SessionType::race);
  EXPECT_FALSE(session.context.game_id);

  const std::string lap = fmt::format("[{}}},null,null]", summary);
  // A summary in array form, still open after 16 elements. With a 17th that is null it reads as
  // zero rewinds; closed without it, it is damaged.
  const std::string listed = R"(["",1,90,false,true,null,null,1,2,3,4,5,0,[],false,true)";
  EXPECT_EQ(lap_of(fmt::format("[{},null],null,null]", listed)).summary.rewinds, 0);
  // The members appended to `summary` repeat names it already has, which works because the last
  // value counts. An integer written as 3.0 is refused, and so is null for a flag.
  const std::pair<std::string, std::string> damaged[] = {
      {R"(,"sessionType":null)", lap},
      {R"(,"contextOrigin":null)", lap},
      {R"(,"sessionType":{"race":null,"qualifying":null})", lap},
      {R"(,"sessionType":"Race")", lap},
      {"", fmt::format("[{}}}]", summary)},
      {"", fmt::format("[{}}},null,null,null]", summary)},
      {"", fmt::format(R"([{},"offTrackEvents":3.0}},null,null])", summary)},
      {"", fmt::format(R"([{},"offTrackEvents":-1}},null,null])", summary)},
      {"", fmt::format(R"([{},"hasSamples":null}},null,null])", summary)},
      {"", fmt::format("[{}}},5,null]", summary)},
      {"", fmt::format("[{}],null,null]", listed)},
  };
  for (const auto& [session_members, lap_text] : damaged) {
    EXPECT_EQ(error_of(read_session_file(file(session_members, lap_text))),
              "the session file is damaged")
        << session_members << lap_text;
  }
}

TEST_F(SessionFiles, WhatCannotBeTrustedIsDroppedOrMended) {
  FileLap& lap = file.laps.front();
  lap.summary.lap_id = " a\nb ";
  // Exactly one hour is still accepted. The second lap, one millisecond longer, is dropped, which
  // is why one lap is imported.
  lap.summary.time_ms = 3'600'000;
  // Samples in the place of a trace, and text that cannot be decoded in the place of samples: both
  // blobs are dropped while the lap itself stays.
  lap.trace = lap.samples;
  lap.samples = "not base64";
  file.laps.push_back({.summary = testing::clean_lap(2, 3'600'001)});
  file.session.track_name = "\x1b" + std::string(200, 'x');
  file.session.started_ms = now_ms() + 1'000'000;
  file.session.ended_ms = -5;
  // With the context emptied, the game can only come from the category, "ACC".
  file.session.context = {};
  file.session.category = "ACC";

  const ImportedSession imported = import_file();
  EXPECT_EQ(imported.laps, 1);
  EXPECT_EQ(imported.track_name, std::string(120, 'x'));

  const auto session = must(storage::require_session(store, imported.session_id));
  EXPECT_LE(session.started_ms, now_ms());
  // An end before the start is moved to the start, after the start itself was brought back from
  // the future.
  EXPECT_EQ(session.ended_ms, session.started_ms);
  EXPECT_EQ(session.context.game_id, games::GameId::acc);

  const auto stored = must(storage::list_laps_with_blobs(store, imported.session_id)).at(0);
  EXPECT_EQ(stored.summary.lap_id, "ab");
  EXPECT_FALSE(stored.samples || stored.summary.has_samples);
  EXPECT_FALSE(stored.trace || stored.summary.has_trace);
}

}  // namespace
}  // namespace corvane::share
