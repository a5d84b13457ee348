/*
 * Checks that sessions read alone, listed or catalogued agree with each other, and that the
 * figures kept beside them stay true after writes. Tests fill the fixture's `store` through its
 * helpers or with plain SQL, then read back through the functions of sessions.h. Lap totals,
 * catalogue and recording totals are each compared with a query that works them out again from the
 * rows. The write tables run in order on one store, so each entry starts from what the earlier
 * ones left.
 */
#include "storage/sessions.h"

#include <array>
#include <functional>
#include <ranges>

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "base/clock.h"
#include "storage/import.h"
#include "storage/maintenance.h"
#include "storage/testing/store_fixture.h"

namespace corvane::storage {
namespace {

using namespace corvane::testing;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A write to the sessions, told by what it does.
struct Write {
  // Printed when a check fails, to tell which entry of the table broke it.
  std::string_view what;
  const char* sql;
};

class SessionsTest : public StoreTest {
 protected:
  // Each session's count of laps and best valid lap as its row holds them, where they differ from
  // its laps.
  std::vector<std::string> untrue_totals() {
    // `IS NOT` also compares nulls: a session with no valid lap has a null best, and `MIN` over no
    // rows is null too. With `<>` a null on one side would hide the difference. The `COALESCE`
    // keeps a null best from turning the whole reported line into null.
    return texts(R"sql(
        SELECT id || ': ' || lap_count || ' laps, best ' || COALESCE(best_lap_ms, 'none')
        FROM sessions s
        WHERE lap_count IS NOT (SELECT COUNT(*) FROM stored_laps WHERE session_id = s.id)
           OR best_lap_ms IS NOT (SELECT MIN(time_ms) FROM stored_laps
                                  WHERE session_id = s.id AND valid = 1))sql");
  }

  std::string totals(std::string_view id) {
    const StoredSession session = must(require_session(store, id));
    return fmt::format("{} laps, best {}", session.laps,
                       session.best_lap_ms ? fmt::format("{}", *session.best_lap_ms) : "none");
  }
};

// The context has no object of its own: its members stand between `status` and `title`, as
// `flattened` asks. The invalid lap of 80000 counts among the two laps but not as the best, which
// is 90000.
TEST_F(SessionsTest, TravelsAsOneFlatObjectWithItsLapFigures) {
  add_session("s");
  auto cut = clean_lap(1, 80000);
  cut.valid = false;
  add_lap("s", cut);
  add_lap("s", clean_lap(2, 90000));
  run("UPDATE sessions SET ended_ms = 2000, last_activity_ms = 1900");

  EXPECT_EQ(json::write(must(get_session(store, "s"))),
            R"({"id":"s","startedMs":1000,"endedMs":2000,"carCode":0,"carName":"Ferrari 296",)"
            R"("category":null,"trackName":"Monza","source":"live","recordingPath":null,"laps":2,)"
            R"("bestLapMs":90000.0,"driver":null,"lastActivityMs":1900,"status":"closed",)"
            R"("gameId":"acc","carKey":"acc:car:ferrari 296","vehicleClassKey":null,)"
            R"("vehicleClassName":null,"trackKey":"acc:track:monza","sessionType":"race",)"
            R"("fuelUnit":"L","contextOrigin":"telemetry","title":"","notes":"","favorite":false,)"
            R"("excludedFromStats":false,"recordingBytes":null})");
}

TEST_F(SessionsTest, EveryWriterOfLapsKeepsTheSessionsTotalsTrue) {
  add_session("own", 1000);
  add_session("old", 2000);
  add_session("kept", 3000);
  // The second `=` is a comparison, so `favorite` becomes 1 for "kept" and 0 for the others.
  run("UPDATE sessions SET status = 'closed', favorite = id = 'kept'");
  auto invalid = clean_lap(3, 80000);
  invalid.valid = false;
  // Numbers the laps from 1 in the order of `times`. Driver and key are the same at each call, so
  // a second import replaces the laps of the first instead of adding a session.
  const auto import = [&](std::vector<double> times) {
    std::vector<ImportedLap> laps;
    for (const double time_ms : times) {
      laps.push_back(
          {.lap = {.summary = clean_lap(static_cast<int32_t>(laps.size()) + 1, time_ms)}});
    }
    return must(import_session_file(store, {.started_ms = 4000, .context = monza_race()}, "Ana",
                                    "ana:1", laps));
  };
  // Empty until the first import step runs. The steps reach it by reference, so the checks after
  // that step see the id it was given.
  std::string imported;
  // Both functions are called in the loop below, not while the table is built, so each sees the
  // store as the steps before it left it.
  struct Step {
    std::string_view what;
    std::function<void()> write;
    std::function<std::string()> session;
    std::string_view totals;
  };
  // The returned function keeps a reference to `id`, not a copy. Its argument must be a named
  // string that outlives the loop, which is why `own` and `kept` are variables: a literal would
  // make a temporary that is gone before the call.
  const auto of = [&](const std::string& id) { return [&] { return totals(id); }; };
  const std::string own = "own";
  const std::string kept = "kept";
  // The order matters, as the figures build on each other. Storing lap 2 again as 91000 takes away
  // the best of 89000, so the best must go back up to lap 1's 90000; a minimum that is only ever
  // lowered would miss that. The shorter import does the same by dropping 92000.
  const std::vector<Step> steps = {
      {"a lap driven", [&] { add_lap("own", clean_lap(1, 90000)); }, of(own), "1 laps, best 90000"},
      {"a faster one", [&] { add_lap("own", clean_lap(2, 89000)); }, of(own), "2 laps, best 89000"},
      {"an invalid one, faster still", [&] { add_lap("own", invalid); }, of(own),
       "3 laps, best 89000"},
      {"a lap stored again with another time", [&] { add_lap("own", clean_lap(2, 91000)); },
       of(own), "3 laps, best 90000"},
      {"laps of the other sessions",
       [&] {
         add_lap("old", clean_lap(1, 95000));
         add_lap("kept", invalid);
       },
       of(kept), "1 laps, best none"},
      {"an import", [&] { imported = import({93000, 92000, 94000}); }, of(imported),
       "3 laps, best 92000"},
      {"the same import again, a lap fewer", [&] { import({93000, 94000}); }, of(imported),
       "2 laps, best 93000"},
      {"a session deleted", [&] { must(delete_session(store, "own")); }, of(kept),
       "1 laps, best none"},
      {"retention",
       [&] {
         // A day is 86,400,000 ms, so "old", started at 2000, lies one millisecond more than a day
         // before this session, while "kept" at 3000 and the import at 4000 lie within the day.
         // Exactly one session must go.
         add_session("a day later", 2001 + 86'400'000);
         EXPECT_EQ(must(apply_retention(store, 1, {now_ms(), now_ms()})), 1);
         must(delete_session(store, "a day later"));
       },
       of(kept), "1 laps, best none"},
  };
  for (const Step& step : steps) {
    step.write();
    // Looks at every session, so a write that upsets the totals of another one is caught too.
    EXPECT_THAT(untrue_totals(), IsEmpty()) << step.what;
    // The literal figures also catch a step that stored the wrong laps, with which the totals
    // could still agree.
    EXPECT_EQ(step.session(), step.totals) << step.what;
  }
  EXPECT_EQ(count("sessions"), 2) << "the kept and the imported session";
}

// Sessions that share a context are read from one text; each must still get its own.
TEST_F(SessionsTest, TheListGivesEverySessionItsOwnContext) {
  // Differs from the default context of `add_session`, which "monza" and "monza again" share. The
  // start times fall from 4 to 1, so the list's newest-first order is the order of adding.
  const games::SessionContext spa = games::context_keys(games::GameId::acc, 0, "BMW", "Spa");
  add_session("monza", 4);
  add_session("spa", 3, spa);
  add_session("monza again", 2);
  add_session("unknown", 1, {});

  const auto tracks = [&] {
    std::vector<std::pair<std::string, std::optional<std::string>>> listed;
    for (const StoredSession& session : listed_sessions(store)) {
      listed.emplace_back(session.id, session.context.track_key);
    }
    return listed;
  };
  EXPECT_THAT(tracks(), ElementsAre(std::pair("monza", monza_race().track_key),
                                    std::pair("spa", spa.track_key),
                                    std::pair("monza again", monza_race().track_key),
                                    std::pair("unknown", std::nullopt)));

  // What was read is kept by its text, not by the session: a changed text is read as it now says.
  run(R"(UPDATE sessions SET context = '{"gameId":7}' WHERE id = 'spa')");
  // A number is no game's name, so the text can neither be copied as written nor read as a record.
  // That one row fails the whole call, although "monza" comes before it in the list.
  json::Writer writer;
  EXPECT_FALSE(write_sessions(store, writer));
  run("UPDATE sessions SET context = (SELECT context FROM sessions WHERE id = 'monza') "
      "WHERE id = 'spa'");
  EXPECT_THAT(tracks().at(1), ::testing::Pair("spa", monza_race().track_key));
}

// The list and the catalogue are written as their rows are read, from the stored context's text
// where it is the writer's own; their bytes must be those of the records read, whatever form each
// stored context is in.
TEST_F(SessionsTest, ListsWriteEveryStoredContextAsItsRecordIsWritten) {
  // Sets every member, so that no value is null, and returns the writer's own text. The altered
  // forms below start from it and differ from it only in what they name.
  const auto context_on = [](std::string_view track) {
    games::SessionContext context =
        games::context_keys(games::GameId::lmu, 0, "Porsche 963", std::string(track));
    context.vehicle_class_key = "lmu:class:hypercar";
    context.vehicle_class_name = "Hypercar";
    context.session_type = games::SessionType::race;
    context.fuel_unit = games::FuelUnit::litres;
    context.context_origin = "telemetry";
    return json::write(context);
  };
  // Changes the first occurrence only, and `from` must occur in the text, or `replace` throws.
  // Keys hold names in lower case, hence "le mans" for the track "Le Mans".
  const auto replaced = [](std::string text, std::string_view from, std::string_view to) {
    return text.replace(text.find(from), from.size(), to);
  };
  // Each names its own track, so that each is an entry of the catalogue too.
  const std::vector<std::pair<std::string, std::string>> contexts = {
      {"as written", context_on("Spa")},
      {"absent members null",
       json::write(games::context_keys(games::GameId::f1, 3, "Ferrari", "13"))},
      {"spaced", replaced(context_on("Monza"), R"("carKey":)", R"( "carKey" : )")},
      {"members out of order",
       R"({"trackKey":"lmu:track:imola","carKey":"lmu:car:porsche 963","gameId":"lmu"})"},
      {"escaped", replaced(context_on("Le Mans"), "le mans", R"(le \u006dans)")},
      {"escaped quote", replaced(context_on("Fuji"), "fuji", R"(fu\"ji)")},
      {"not ASCII", context_on("Nürburgring")},
      {"members missing", R"({"gameId":"lmu","carKey":"lmu:car:bmw","trackKey":"lmu:track:a"})"},
      {"a member more", replaced(context_on("Sebring"), "}", R"(,"more":1})")},
      {"followed by a space", context_on("Bahrain") + " "},
      {"not the catalogue's", "{}"},
  };
  run("DELETE FROM sessions");
  // Rises with each entry, so newest first is the reverse of `contexts`; the expected list below
  // relies on it.
  int64_t started_ms = 0;
  for (const auto& [id, context] : contexts) {
    add_session(id, ++started_ms);
    // Stores the text itself, since a record could not carry the spacing, order or escapes that
    // are being tested.
    must(store.execute("UPDATE sessions SET context = ?1 WHERE id = ?2", context, id));
  }
  // Ten of the eleven: `{}` names no game, car or track and has no entry.
  ASSERT_EQ(must(session_catalog(store)).size(), contexts.size() - 1);

  // Takes either list function. The writer must be set to write records by name before the call,
  // to match `write_by_name` on the expected side. A failure becomes a text of its own, which
  // shows up as a mismatch.
  const auto written = [&](StoreStatus (*write)(Store&, json::Writer&)) -> std::string {
    json::Writer writer;
    writer.write_records_by_name();
    return write(store, writer) ? writer.take() : "failed";
  };
  // Each session as it is read alone, newest first.
  std::string sessions_read;
  // `require_session` reads each context into a record and never copies its text, so this side
  // does not depend on the shortcut that `write_sessions` takes.
  for (const auto& [id, context] : contexts | std::views::reverse) {
    sessions_read += (sessions_read.empty() ? "[" : ",") +
                     json::write_by_name(must(require_session(store, id))).text;
  }
  EXPECT_EQ(written(write_sessions), sessions_read + "]");
  EXPECT_EQ(written(write_catalog), json::write_by_name(must(session_catalog(store))).text);

  // A name that no value of its member has fails the list, however its text is laid out.
  run(R"(UPDATE sessions SET context = replace(context, '"race"', '"sprint"')
         WHERE id = 'as written')");
  // The altered text still has the writer's layout, so only the check of enumeration names keeps
  // "sprint" from being copied through. Reading it as a record then fails. The row is the oldest
  // and so the last, and the ten written before it do not save the call.
  json::Writer writer;
  EXPECT_FALSE(write_sessions(store, writer));
}

TEST_F(SessionsTest, TheCatalogPrefersTheUsersOwnNewestSession) {
  add_session("old", 1);
  add_session("new", 2);
  add_session("shared", 3);
  add_session("shared spa", 4, games::context_keys(games::GameId::acc, 0, "BMW", "Spa"));
  add_session("unknown", 5, {});
  // The pattern matches "shared" and "shared spa". On Monza the imported "shared" is the newest at
  // 3, yet "new" at 2 stands for the combination because it is the user's own. Spa has no own
  // session, so its imported one stands, after the own entry although it is newer.
  run("UPDATE sessions SET source = 'imported', driver = 'Ana' WHERE id LIKE 'shared%'");

  std::vector<std::pair<std::string, bool>> entries;
  for (const auto& entry : must(session_catalog(store))) {
    entries.emplace_back(entry.id, entry.own);
  }
  EXPECT_THAT(entries, ElementsAre(std::pair("new", true), std::pair("shared spa", false)));
}

// The store keeps each combination's representative as sessions are written; ranking every
// session must agree with it after each kind of write, wherever combinations share a game, or a
// game and a car.
TEST_F(SessionsTest, TheCatalogAgreesWithARankingOfEverySessionAfterEveryWrite) {
  run(R"sql(
      DELETE FROM sessions;
      INSERT INTO sessions (id, started_ms, source, driver, context) VALUES
        ('own old', 1, 'live', NULL, '{"gameId":"gt7","carKey":"c1","trackKey":"t1"}'),
        ('own new', 2, 'live', NULL, '{"gameId":"gt7","carKey":"c1","trackKey":"t1"}'),
        ('own escaped', 10, 'live', NULL, '{"gameId":"gt7","carKey":"c\u0031","trackKey":"t1"}'),
        ('shared newer', 9, 'imported', 'Ana', '{"gameId":"gt7","carKey":"c1","trackKey":"t1"}'),
        ('shared a', 5, 'imported', 'Ana', '{"gameId":"gt7","carKey":"c1","trackKey":"t2"}'),
        ('shared b', 6, 'imported', 'Ana', '{"gameId":"gt7","carKey":"c1","trackKey":"t2"}'),
        ('tie a', 4, 'live', NULL, '{"gameId":"gt7","carKey":"c1","trackKey":"t0"}'),
        ('tie b', 4, 'live', NULL, '{"gameId":"gt7","carKey":"c1","trackKey":"t0"}'),
        ('other car', 3, 'live', NULL, '{"gameId":"gt7","carKey":"c2","trackKey":"t1"}'),
        ('first car', 7, 'live', NULL, '{"gameId":"gt7","carKey":"c0","trackKey":"t9"}'),
        ('other game', 8, 'live', NULL, '{"gameId":"acc","carKey":"c1","trackKey":"t1"}'),
        ('blank car', 11, 'live', NULL, '{"gameId":"f1","carKey":"","trackKey":"t1"}'),
        ('no track', 12, 'live', NULL, '{"gameId":"gt7","carKey":"c1"}'),
        ('no car', 13, 'live', NULL, '{"gameId":"gt7","trackKey":"t1"}'),
        ('no game', 14, 'live', NULL, '{"carKey":"c1","trackKey":"t1"}'))sql");
  // Ranks all sessions afresh, without the kept table. Own sessions come first, then the newest,
  // then the highest id, so "tie b" beats "tie a" at the same start. The outer order repeats that
  // of the catalogue's query, since the lists are compared in order.
  const auto ranked = [&] {
    return texts(R"sql(
        SELECT id || (CASE WHEN own THEN ' (own)' ELSE '' END) FROM (
          SELECT id, started_ms, source = 'live' AND driver IS NULL AS own,
                 ROW_NUMBER() OVER (
                   PARTITION BY json_extract(context, '$.gameId'),
                                json_extract(context, '$.carKey'),
                                json_extract(context, '$.trackKey')
                   ORDER BY (source = 'live' AND driver IS NULL) DESC, started_ms DESC, id DESC)
                   AS rank
          FROM sessions
          WHERE json_extract(context, '$.gameId') IS NOT NULL
            AND json_extract(context, '$.carKey') IS NOT NULL
            AND json_extract(context, '$.trackKey') IS NOT NULL)
        WHERE rank = 1 ORDER BY own DESC, started_ms DESC, id DESC)sql");
  };
  const auto catalogued = [&] {
    std::vector<std::string> entries;
    for (const auto& entry : must(session_catalog(store))) {
      entries.push_back(entry.id + (entry.own ? " (own)" : ""));
    }
    return entries;
  };
  // Makes sure that the comparisons start from a full list and not from two empty ones.
  EXPECT_EQ(ranked().size(), 7);
  EXPECT_EQ(catalogued(), ranked());

  // Most entries make a combination find a new representative among sessions written earlier.
  // Deleting "own escaped" must bring up "own new", started at 2, and not "shared newer" at 9;
  // moving "own new" to t2 then leaves "own old" on t1. Writing a lap's totals must change
  // nothing.
  const auto writes = std::to_array<Write>({
      {"a shared session made the user's own",
       "UPDATE sessions SET source = 'live', driver = NULL WHERE id = 'shared a'"},
      {"a representative deleted", "DELETE FROM sessions WHERE id = 'own escaped'"},
      {"a context moved to another combination",
       "UPDATE sessions SET context = json_set(context, '$.trackKey', 't2') WHERE id = 'own new'"},
      {"a combination's last session moved out of it",
       "UPDATE sessions SET context = json_remove(context, '$.trackKey') WHERE id = 'other car'"},
      {"a session that named no track given one",
       "UPDATE sessions SET context = json_set(context, '$.trackKey', 't3') WHERE id = 'no track'"},
      {"a representative started earlier", "UPDATE sessions SET started_ms = 0 WHERE id = 'tie b'"},
      {"a representative renamed", "UPDATE sessions SET id = 'renamed' WHERE id = 'first car'"},
      {"an own session made shared",
       "UPDATE sessions SET source = 'imported', driver = 'Ana' WHERE id = 'other game'"},
      {"a session added to a combination",
       "INSERT INTO sessions (id, started_ms, context) VALUES "
       "('newest', 20, '{\"gameId\":\"acc\",\"carKey\":\"c1\",\"trackKey\":\"t1\"}')"},
      {"a lap's totals written", "UPDATE sessions SET lap_count = 3, best_lap_ms = 90000"},
      {"every session deleted", "DELETE FROM sessions"},
  });
  for (const Write& write : writes) {
    run(write.sql);
    EXPECT_EQ(catalogued(), ranked()) << write.what;
  }
  EXPECT_EQ(count("session_combinations"), 0);
}

TEST_F(SessionsTest, CountsEachRecordingOnceAndNothingOfTheLaps) {
  EXPECT_EQ(recordings_bytes(store), 0);
  add_session("a", 600);
  add_session("b", 1000);
  add_session("c", 40);
  add_session("unrecorded", 5);
  add_lap("a", clean_lap(1, 90000));
  // The start times serve as sizes: "a" and "b" share one recording at 600 and 1000, which counts
  // once as 1000. With 40 for "c" that makes 1040. "unrecorded" has a path but no size and adds
  // nothing, nor do the 800 bytes of blobs in the lap.
  run(R"sql(
      UPDATE sessions SET recording_path = 'shared', recording_bytes = started_ms
        WHERE id IN ('a', 'b');
      UPDATE sessions SET recording_path = 'own', recording_bytes = 40 WHERE id = 'c';
      UPDATE sessions SET recording_path = 'gone' WHERE id = 'unrecorded';
      UPDATE stored_laps SET samples = zeroblob(500), trace = zeroblob(300), analysis = '{}')sql");
  EXPECT_EQ(recordings_bytes(store), 1040);
}

// The totals are kept by the store's own triggers, so they must agree with the sessions after any
// write, by whichever writer.
TEST_F(SessionsTest, KeepsItsTotalsTrueToTheSessionsAtEveryWrite) {
  // Works the totals out from the rows alone. A session with a size but no path is grouped under
  // its id, so it counts as a recording of its own.
  const auto queried = [&] {
    const int64_t bytes = must(store.value<int64_t>(R"sql(
        SELECT COALESCE(SUM(bytes), 0) FROM (
          SELECT MAX(recording_bytes) AS bytes FROM sessions WHERE recording_bytes IS NOT NULL
          GROUP BY COALESCE(recording_path, id)))sql"));
    return fmt::format("{} sessions, {} bytes", count("sessions"), bytes);
  };
  const auto kept = [&] {
    return fmt::format("{} sessions, {} bytes", must(count_sessions(store)),
                       recordings_bytes(store));
  };
  // `count_sessions` takes its value from a row of the totals, so that row must be there before
  // the first session is.
  EXPECT_EQ(kept(), "0 sessions, 0 bytes");

  // Shrinking and deleting are the hard cases, as the next largest size must be found again:
  // "a.rec" goes from 250 to 100 when "b" shrinks to 80, then to 90 when "a" is deleted. When the
  // path of "c" equals the id of "d", the two count as one recording of 7 bytes; renaming "d"
  // parts them, and they count 7 and 3.
  const auto writes = std::to_array<Write>({
      {"sessions added without recordings",
       "INSERT INTO sessions (id, started_ms) VALUES ('a', 1), ('b', 2), ('c', 3), ('d', 4)"},
      {"a recording of its own",
       "UPDATE sessions SET recording_path = 'a.rec', recording_bytes = 100 WHERE id = 'a'"},
      {"a size without a path", "UPDATE sessions SET recording_bytes = 7 WHERE id = 'd'"},
      {"a larger size of a shared recording",
       "UPDATE sessions SET recording_path = 'a.rec', recording_bytes = 250 WHERE id = 'b'"},
      {"a smaller size of it",
       "UPDATE sessions SET recording_path = 'a.rec', recording_bytes = 90 WHERE id = 'c'"},
      {"a session added with a recording",
       "INSERT INTO sessions (id, started_ms, recording_path, recording_bytes) "
       "VALUES ('e', 5, 'e.rec', 40)"},
      {"the largest shrunk", "UPDATE sessions SET recording_bytes = 80 WHERE id = 'b'"},
      {"the largest deleted", "DELETE FROM sessions WHERE id = 'a'"},
      {"a size forgotten", "UPDATE sessions SET recording_bytes = NULL WHERE id = 'c'"},
      {"a session moved to another recording",
       "UPDATE sessions SET recording_path = 'e.rec' WHERE id = 'b'"},
      {"a path removed", "UPDATE sessions SET recording_path = NULL WHERE id = 'b'"},
      {"a path that is another session's id",
       "UPDATE sessions SET recording_path = 'd', recording_bytes = 3 WHERE id = 'c'"},
      {"a session renamed", "UPDATE sessions SET id = 'z' WHERE id = 'd'"},
      {"an upsert of a session",
       "INSERT INTO sessions (id, started_ms, recording_path, recording_bytes) "
       "VALUES ('e', 5, 'e.rec', 45), ('f', 6, 'e.rec', 10) ON CONFLICT (id) DO UPDATE "
       "SET recording_bytes = excluded.recording_bytes"},
      {"a lap's totals written", "UPDATE sessions SET lap_count = 2, best_lap_ms = 90000"},
      {"sessions deleted together", "DELETE FROM sessions WHERE started_ms < 5"},
      {"every session deleted", "DELETE FROM sessions"},
  });
  for (const Write& write : writes) {
    run(write.sql);
    EXPECT_EQ(kept(), queried()) << write.what;
  }
  EXPECT_EQ(kept(), "0 sessions, 0 bytes");
}

}  // namespace
}  // namespace corvane::storage
