/*
 * Runs the document, version and reset functions against real files in a temporary folder. The
 * tests follow what a save does to the numbered copies, what loading falls back to, and what is
 * left when files are damaged, threads save at once or a writer is killed. Their expected values
 * depend on the order of the saves, so adding or moving one shifts which text sits in which copy.
 */
#include "appdata/documents.h"

#include <csignal>
#include <functional>

#include <gmock/gmock.h>
#include <sys/wait.h>
#include <unistd.h>

#include "appdata/atomic_write.h"
#include "appdata/layout.h"
#include "appdata/reset.h"
#include "appdata/versions.h"
#include "base/json.h"
#include "base/testing/results.h"
#include "base/testing/temp_folder.h"
#include "base/thread.h"

namespace corvane::appdata {
namespace {

using games::GameId;
using testing::error_of;
using testing::must;

// Long enough that a save takes time, with one letter throughout, so that a mix of two documents
// shows up in a plain comparison.
std::string document_of(char letter) {
  return '"' + std::string(100'000, letter) + '"';
}

// The folder is declared before the reference to its path, because members are initialised in that
// order.
class Documents : public ::testing::Test {
 protected:
  const testing::TempFolder folder;
  const Path& dir = folder.path();
};

TEST_F(Documents, ADamagedDocumentLoadsFromItsNewestSoundCopy) {
  EXPECT_EQ(load_dashboard(dir, GameId::f1), std::nullopt);
  // Seven saves leave "7" in the document and "6" down to "2" in bak1 to bak5; "1" has dropped off
  // the end.
  for (int i = 1; i <= 7; ++i) {
    must(save_dashboard(dir, GameId::f1, std::to_string(i)));
  }
  // The refused text must not move the copies either, or bak5 would hold "3" below.
  EXPECT_FALSE(save_dashboard(dir, GameId::f1, "{"));
  EXPECT_EQ(load_dashboard(dir, GameId::f1), "7");
  EXPECT_EQ(must(read_file(dir / "dashboard-f1.bak5")), "2");
  EXPECT_EQ(list_folder(dir).size(), 6U);

  // With the document cut short and bak1 empty, bak2 is the first that reads as JSON, and it holds
  // "5".
  must(write_file(dir / "dashboard-f1.json", "{\"cut"));
  must(write_file(dir / "dashboard-f1.bak1", ""));
  EXPECT_EQ(load_dashboard(dir, GameId::f1), "5");
  // What no save could have written.
  must(write_file(dir / "dashboard-f1.bak2", "[" + std::string(max_document_bytes, ' ') + "]"));
  // The text in bak2 is valid JSON but two bytes over the limit, so loading goes on to bak3.
  EXPECT_EQ(load_dashboard(dir, GameId::f1), "4");
}

// A damaged document is what the copies are there for: a save over it must not push them out.
TEST_F(Documents, ASaveOverADamagedDocumentSetsItAsideAndKeepsEveryCopy) {
  const std::string too_large = "[" + std::string(max_document_bytes, ' ') + "]";
  const struct {
    std::string name;
    std::function<Status(std::string_view)> save;
  } documents[] = {
      {"settings", [&](std::string_view text) { return save_settings(dir, text); }},
      {"dashboard-f1",
       [&](std::string_view text) { return save_dashboard(dir, GameId::f1, text); }},
  };
  for (const auto& document : documents) {
    SCOPED_TRACE(document.name);
    const Path path = dir / (document.name + ".json");
    const Path copy = dir / (document.name + ".bak1");
    must(document.save("1"));
    must(document.save("2"));

    // At this point the document held "2" and bak1 holds "1", so the fallback gives "1".
    must(write_file(path, "{\"cut"));
    EXPECT_EQ(read_json_file(dir, path.filename().string()), "1");
    // The cut text goes to ".damaged" instead of bak1, which therefore still holds "1" after this
    // save and the next.
    must(document.save("3"));
    must(write_file(path, too_large));
    must(document.save("4"));
    EXPECT_EQ(must(read_file(copy)), "1");
    EXPECT_EQ(must(read_file(path)), "4");
    EXPECT_EQ(must(read_file(dir / (document.name + ".json.damaged"))), "{\"cut");
    EXPECT_EQ(must(read_file(dir / (document.name + ".json.damaged-2"))), too_large);

    // The document is sound again, so this save copies "4" to bak1 as usual.
    must(document.save("5"));
    EXPECT_EQ(must(read_file(copy)), "4");
  }
  // Settings keep one copy, so their "1" is gone, while the dashboard has moved it on to bak2.
  EXPECT_THAT(list_folder(dir),
              ::testing::ElementsAre(dir / "dashboard-f1.bak1", dir / "dashboard-f1.bak2",
                                     dir / "dashboard-f1.json", dir / "dashboard-f1.json.damaged",
                                     dir / "dashboard-f1.json.damaged-2", dir / "settings.bak1",
                                     dir / "settings.json", dir / "settings.json.damaged",
                                     dir / "settings.json.damaged-2"));

  // With no name left to keep the damaged bytes under, the save is refused and nothing moves.
  for (int number = 3; number <= 1000; ++number) {
    must(write_file(dir / fmt::format("settings.json.damaged-{}", number), ""));
  }
  must(write_file(dir / settings_file, "{"));
  EXPECT_EQ(error_of(save_settings(dir, "6")),
            "no free name to set the damaged file " + (dir / settings_file).string() + " aside");
  EXPECT_EQ(must(read_file(dir / settings_file)), "{");
  // The refused save left bak1 alone, so loading still finds "4" behind the damaged document.
  EXPECT_EQ(read_json_file(dir, settings_file), "4");
}

TEST_F(Documents, SimultaneousSavesNeverMix) {
  const auto save_often = [&](char letter) {
    return Thread("saver", [this, letter] {
      for (int i = 0; i < 10; ++i) {
        EXPECT_TRUE(save_settings(dir, document_of(letter)));
        const std::string saved = must(read_file(dir / settings_file));
        // Another thread may have saved in between, so any letter will do. The character after the
        // opening quote tells which one to expect for the whole text.
        EXPECT_TRUE(saved == document_of(saved.at(1)));
      }
    });
  };
  const Thread savers[] = {save_often('a'), save_often('b'), save_often('c')};
}

// The two names differ in their extension alone. Each has a single saver, so unlike in the test
// above a read must give exactly the text just written.
TEST_F(Documents, DocumentsThatShareATemporaryFileNeverMix) {
  const auto save_often = [&](std::string_view name, char letter) {
    return Thread("saver", [this, name, letter] {
      for (int i = 0; i < 20; ++i) {
        EXPECT_TRUE(write_atomic(dir / name, document_of(letter)));
        EXPECT_EQ(must(read_file(dir / name)), document_of(letter));
      }
    });
  };
  const Thread savers[] = {save_often("1.json", 'a'), save_often("1.meta", 'b')};
}

TEST_F(Documents, AKillLeavesTheOldDocumentOrTheNew) {
  // Gives the first round a document to find, even if its writer is killed before it has written
  // anything.
  must(save_dashboard(dir, GameId::gt7, document_of('a')));
  for (useconds_t delay_us = 0; delay_us < 12'000; delay_us += 400) {
    const pid_t writer = fork();
    // A failed fork has to end the test here: kill() with a process id of -1 would signal every
    // process it may reach.
    ASSERT_GE(writer, 0);
    // The condition is false in the parent, which skips the loop. The child never leaves it and
    // writes the two documents in turn until it is killed.
    for (char letter = 'a'; writer == 0; letter = letter == 'a' ? 'b' : 'a') {
      std::ignore = write_atomic(dir / "dashboard.json", document_of(letter), max_backup_copies);
    }
    usleep(delay_us);
    kill(writer, SIGKILL);
    // Waits until the writer is really gone, so that nothing changes the file during the read and
    // no zombie stays behind.
    waitpid(writer, nullptr, 0);
    const std::string left = must(read_file(dir / "dashboard.json"));
    ASSERT_TRUE(left == document_of('a') || left == document_of('b'));
  }
}

TEST_F(Documents, VersionsOfOneMillisecondGetIdsOfTheirOwnAndOnlyTheNewestStay) {
  const auto save_many = [&] {
    return Thread("saver", [this] {
      for (int i = 0; i < 15; ++i) {
        EXPECT_TRUE(save_version(dir, GameId::gt7, "", "{}", 1000));
      }
    });
  };
  {
    // Thirty saves for millisecond 1000 take the ids 1000 to 1029. The block ends both threads
    // before the next save, which gets 1030 and, as the 31st, pushes out 1000.
    const Thread savers[] = {save_many(), save_many()};
  }
  const VersionInfo newest =
      must(save_version(dir, GameId::gt7, "a\n" + std::string(100, 'b'), "[1]", 1000));

  // The line break is dropped before the label is cut to 80 characters, which leaves the "a" and
  // 79 of the 100 letters "b".
  EXPECT_EQ(newest.label, "a" + std::string(79, 'b'));
  const auto versions = list_versions(dir, GameId::gt7);
  ASSERT_EQ(versions.size(), max_versions);
  EXPECT_EQ(versions.front().id, "1030");
  EXPECT_EQ(must(read_file(dir / "versions/1001.meta")),
            R"({"id":"1001","at":1001,"label":"","bytes":2})");
  // The file above holds an empty label, while the reply for the same version leaves the member
  // out.
  EXPECT_EQ(json::write(std::vector{versions.back()}), R"([{"id":"1001","at":1001,"bytes":2}])");
  EXPECT_THAT(json::write(newest), ::testing::HasSubstr(R"("label":"abbb)"));
  EXPECT_EQ(load_version(dir, GameId::gt7, "1030"), "[1]");
  EXPECT_EQ(load_version(dir, GameId::gt7, "1000"), std::nullopt);
  // As a path this would lead to an existing version, but an id with anything but digits is
  // refused before a path is made of it.
  EXPECT_EQ(load_version(dir, GameId::gt7, "../versions/1030"), std::nullopt);
}

// Backups check every ".meta" file of an archive with this reader.
TEST(VersionInfo, ReadsOnlyACompleteObject) {
  // An empty error means that the text is accepted. The first case shows that an unknown member is
  // ignored.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {R"({"id":"7","at":7,"label":"","bytes":2,"other":0})", ""},
      {R"({"id":"7","at":7,"bytes":2})", "missing field `label` at line 1 column 27"},
      {R"({"id":"7","at":7,"label":"","label":"","bytes":2})",
       "duplicate field `label` at line 1 column 38"},
      {R"({"id":"7","at":-7,"label":"","bytes":2})",
       "invalid value: integer `-7`, expected u64 at line 1 column 17"},
      {R"(["7",7,"",2])",
       "invalid type: sequence, expected struct VersionInfo at line 1 column 12"},
  };
  for (const auto& [text, error] : cases) {
    const auto info = json::read<VersionInfo>(text);
    EXPECT_EQ(info ? "" : info.error(), error) << text;
  }
}

TEST_F(Documents, AResetLeavesNothingToComeBackFrom) {
  // A reset of a folder that holds nothing yet must succeed.
  must(reset_app_data(dir));
  for (int i = 0; i < 3; ++i) {
    must(save_settings(dir, "{}"));
    must(save_dashboard(dir, GameId::iracing, "{}"));
    must(save_version(dir, GameId::iracing, "", "{}", 1));
  }
  // Nine writes that may keep nine copies leave bak1 to bak8, more than a dashboard save keeps,
  // and the reset has to find those as well.
  for (int i = 0; i < 9; ++i) {
    must(write_atomic(dir / "dashboard-acc.json", "{}", 9));
  }
  for (const char* name : {"gt7.db", "gt7.db-wal", "gt7.pending.json", "tracks/a.json",
                           "recordings/a.gt7rec", "training.bak1", "discord.json"}) {
    must(write_atomic(dir / name, "{}"));
  }
  must(reset_app_data(dir));
  // The reset does not name discord.json, so it stays. The folders for versions, tracks and
  // recordings must be gone themselves, not just emptied.
  EXPECT_THAT(list_folder(dir), ::testing::ElementsAre(dir / "discord.json"));
}

}  // namespace
}  // namespace corvane::appdata
