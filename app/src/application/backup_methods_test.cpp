/*
 * Drives the backup requests through a whole running app, with a test page for the window,
 * prepared answers for the file dialogs and temporary folders for the files. An export or a
 * restore makes the app ask the page to save, so those requests run on a second thread while the
 * test's thread plays the page and answers the flush. The listing of the cache folder shows which
 * previews are still held and whether staging was cleaned up.
 */
#include <future>

#include <gmock/gmock.h>

#include "application/testing/running_app.h"
#include "base/testing/results.h"

namespace corvane::application {
namespace {

using corvane::testing::error_of;
using corvane::testing::must;
using corvane::testing::TempFolder;
using testing::RunningApp;
using testing::TestPage;

class BackupMethods : public ::testing::Test {
 protected:
  // Staging is sent to a folder of the test's own, so that its entries can be counted.
  Options options() {
    Options options;
    options.cache_dir = cache_.path();
    return options;
  }

  // The export's data operation asks the page to save first.
  Result<json::Value> export_backup(const Path& to, bool recordings) {
    // The dialog's answer is set before the request is sent, since the request opens the dialog.
    app.platform().answer_next_dialog(to);
    // The request returns when its reply arrives, and the reply waits for the flush. Sent from
    // this thread, it would block before answer_flush could run. The captured references stay
    // valid because get() is reached before the function returns.
    auto reply = std::async(std::launch::async, [&] {
      return page.request("backup_export", json::object("includeRecordings", recordings).text);
    });
    page.answer_flush(true);
    return reply.get();
  }

  // Declared before the app, whose initialiser reads its path through options(), and so also
  // removed after the app has stopped. The page comes last because it needs the app.
  TempFolder cache_;
  TempFolder outside_;
  RunningApp app{options()};
  TestPage page{app};
};

TEST_F(BackupMethods, ExportsAndPreviewsThroughTheDialogs) {
  must(write_file(app.data_dir() / "settings.json", R"({"units":"metric"})"));
  // The target already exists, so this export also covers replacing a file.
  must(write_file(outside_ / "Corvane.gt7backup", "the earlier backup"));
  const json::Value saved = must(export_backup(outside_ / "Corvane.gt7backup", false));
  EXPECT_EQ(saved["saved"], true);
  EXPECT_EQ(saved["preview"]["manifest"]["counts"]["settings"], true);
  EXPECT_EQ(saved["preview"]["warnings"][0], "Settings can contain local connection addresses.");
  EXPECT_TRUE(list_folder(cache_.path()).empty()) << "the staging folder is removed";

  app.platform().answer_next_dialog(outside_ / "Corvane.gt7backup");
  const json::Value preview = must(page.request("backup_preview"));
  EXPECT_EQ(preview["preview"]["conflictingSessions"], 0);
  // Equal ids show that the preview was read from the file just exported.
  EXPECT_EQ(preview["preview"]["manifest"]["id"], saved["preview"]["manifest"]["id"]);
  const std::string token(*preview["token"].as_string());
  // Unlike an export, a preview keeps its staging folder until its token is discarded or restored.
  EXPECT_EQ(list_folder(cache_.path()).size(), 1U);
  EXPECT_EQ(json::write(must(page.request("backup_discard", json::object("token", token).text))),
            "null");
  EXPECT_TRUE(list_folder(cache_.path()).empty());
}

TEST_F(BackupMethods, AnswersCancelledDialogsAndRefusesOddParameters) {
  // No dialog answer has been set in this test, so the dialog counts as cancelled, which is a
  // normal reply and not an error.
  EXPECT_EQ(json::write(must(page.request("backup_export", R"({"includeRecordings":true})"))),
            R"({"saved":false})");
  // An empty list passes for a method without parameters, while null and an unknown key are
  // refused below.
  EXPECT_EQ(json::write(must(page.request("backup_preview", "[]"))), "null");
  EXPECT_FALSE(page.request("backup_export", "{}"));
  EXPECT_FALSE(page.request("backup_export", R"({"includeRecordings":"yes"})"));
  EXPECT_FALSE(page.request("backup_preview", "null"));
  EXPECT_FALSE(page.request("backup_preview", R"({"x":1})"));
  // Discarding a token that nobody holds succeeds, so a page may discard twice without harm.
  EXPECT_EQ(json::write(must(page.request("backup_discard", R"({"token":"unknown"})"))), "null");
  // The reader's texts name the records as the page knows them.
  EXPECT_THAT(error_of(page.request("backup_restore", R"({"token":"t","options":1})")),
              ::testing::HasSubstr("struct Options"));
  EXPECT_FALSE(page.has_received("flush")) << "a cancelled export begins no data operation";
}

TEST_F(BackupMethods, HoldsAtMostFourPreviewsAndLeavesAFailedExportsTargetAlone) {
  // This export's own staging is already gone when it returns, so it takes none of the four places
  // counted below.
  must(export_backup(outside_ / "a.gt7backup", false));
  for (int i = 0; i < 4; ++i) {
    app.platform().answer_next_dialog(outside_ / "a.gt7backup");
    EXPECT_TRUE(page.request("backup_preview"));
  }
  app.platform().answer_next_dialog(outside_ / "a.gt7backup");
  EXPECT_EQ(error_of(page.request("backup_preview")),
            "too many backup previews; discard a preview first");
  // Still four folders: the refused fifth preview left nothing behind.
  EXPECT_EQ(list_folder(cache_.path()).size(), 4U);

  must(write_file(outside_ / "b.gt7backup", "keep me"));
  must(create_folder(app.data_dir() / "tracks"));
  // This track's name makes the export fail after the user has picked a target that already has
  // content.
  must(write_file(app.data_dir() / "tracks/My Track.json", "{}"));
  EXPECT_THAT(error_of(export_backup(outside_ / "b.gt7backup", false)),
              ::testing::StartsWith("archive path is not an allowlisted app-data name: "));
  EXPECT_EQ(must(read_file(outside_ / "b.gt7backup")), "keep me");

  must(remove_file(app.data_dir() / "tracks/My Track.json"));
  // A file that is not valid JSON does not fail the export; it is skipped and listed in leftOut.
  // The four previews are still held here, so their limit does not stop an export.
  must(write_file(app.data_dir() / "dashboard.json", "{ broken"));
  const json::Value saved = must(export_backup(outside_ / "b.gt7backup", false));
  EXPECT_EQ(json::write(saved["preview"]["leftOut"]), R"(["dashboard.json"])");
}

TEST_F(BackupMethods, RestoresAPreviewOnceAndTellsEveryWindow) {
  must(write_file(app.data_dir() / "dashboard.json", R"({"v":"backed up"})"));
  must(export_backup(outside_ / "a.gt7backup", false));
  // The file now differs from the backup, so finding "backed up" again at the end proves that the
  // restore wrote it.
  must(write_file(app.data_dir() / "dashboard.json", R"({"v":"changed"})"));
  app.platform().answer_next_dialog(outside_ / "a.gt7backup");
  const std::string token(*must(page.request("backup_preview"))["token"].as_string());

  const std::string params =
      json::object("token", token, "options", json::object("dashboards", true)).text;
  // On a second thread for the same reason as in export_backup: the restore waits for the page to
  // save.
  auto reply =
      std::async(std::launch::async, [&] { return page.request("backup_restore", params); });
  page.answer_flush(true);
  const json::Value report = must(reply.get());
  EXPECT_EQ(page.next("notice", "dataRestored")["report"]["warnings"], report["warnings"]);
  EXPECT_EQ(must(read_file(app.data_dir() / "dashboard.json")), R"({"v":"backed up"})");
  // The restore leaves one entry in the backups folder of the user's data.
  EXPECT_EQ(list_folder(app.data_dir() / "backups").size(), 1U);
  EXPECT_TRUE(list_folder(cache_.path()).empty());
  // A token works once. The same parameters are refused as expired after the restore has used
  // them.
  EXPECT_EQ(error_of(page.request("backup_restore", params)),
            "backup preview expired; choose the file again");
}

// Following can begin after the routing let a backup request through: while the page saves for
// the data operation, or before the request reaches the backup methods.
TEST_F(BackupMethods, RefusesWhatFollowingADriverOverlapsAndLeavesTheUsersDataAlone) {
  must(write_file(app.data_dir() / "dashboard.json", R"({"v":"backed up"})"));
  must(export_backup(outside_ / "a.gt7backup", false));
  must(write_file(app.data_dir() / "dashboard.json", R"({"v":"local"})"));
  std::atomic<bool> following = false;
  // The shell reads the flag through a pointer, so the test can switch following on and off
  // without a real link. The app's own flag is kept to be put back at the end.
  const std::atomic<bool>* const own_flag = app.shell().following;
  app.shell().following = &following;
  constexpr std::string_view refused = "backup unavailable while following a driver";

  // Turns following on at a precise moment. The flush event proves that the request passed the
  // routing and began its data operation; the flag is set then, and just afterwards the page
  // reports its save under the same request id. The flag is cleared again for the next step.
  const auto while_saving = [&](const std::string& method, const std::string& params) {
    auto reply = std::async(std::launch::async, [&] { return page.request(method, params); });
    const json::Value flush = page.next("flush");
    following = true;
    must(page.request("flushed", json::object("requestId", flush["requestId"], "ok", true).text));
    const auto answer = reply.get();
    following = false;
    return answer;
  };
  must(write_file(outside_ / "b.gt7backup", "the earlier backup"));
  app.platform().answer_next_dialog(outside_ / "b.gt7backup");
  EXPECT_EQ(error_of(while_saving("backup_export", R"({"includeRecordings":false})")), refused);
  EXPECT_EQ(must(read_file(outside_ / "b.gt7backup")), "the earlier backup");

  app.platform().answer_next_dialog(outside_ / "a.gt7backup");
  const std::string token(*must(page.request("backup_preview"))["token"].as_string());
  const std::string params =
      json::object("token", token, "options", json::object("dashboards", true)).text;
  EXPECT_EQ(error_of(while_saving("backup_restore", params)), refused);
  EXPECT_EQ(must(read_file(app.data_dir() / "dashboard.json")), R"({"v":"local"})");
  // No backups folder exists, so the refusal came before the restore wrote anything there.
  EXPECT_FALSE(path_exists(app.data_dir() / "backups"));
  EXPECT_TRUE(list_folder(cache_.path()).empty()) << "the preview is used up";
  EXPECT_EQ(error_of(page.request("backup_restore", params)),
            "backup preview expired; choose the file again");

  // Here following is on before the requests are sent, and they must be refused without opening a
  // preview or asking the page to save.
  following = true;
  for (const auto& [method, params] : {std::pair{"backup_preview", "{}"},
                                       {"backup_export", R"({"includeRecordings":false})"},
                                       {"backup_discard", R"({"token":"x"})"}}) {
    EXPECT_EQ(error_of(page.request(method, params)), refused) << method;
  }
  EXPECT_TRUE(list_folder(cache_.path()).empty());
  EXPECT_FALSE(page.has_received("flush"));
  // The local flag ends with this test body, but the app lives until the fixture is destroyed and
  // must not keep a pointer to it.
  app.shell().following = own_flag;
}

// The file sits several folders deep under a temporary restore name, so the clean-up has to search
// below the data folder. The settings file beside it must survive.
TEST(RestoreLeftovers, AStartClearsWhatAKilledRestoreWasWriting) {
  const TempFolder data;
  const Path staging =
      data / "recordings/imported/a/.restore-0b5c3a9e-7d41-4c3e-9a2f-6e8d1b2c3d4e.tmp";
  must(create_folder(staging.parent_path()));
  must(write_file(staging, "cut"));
  must(write_file(data / "settings.json", "{}"));
  {
    // Constructing the app is the whole action, since the clean-up is part of preparing the data
    // folder. The scope ends at once so that the app has stopped before the folder is checked.
    const RunningApp app({.data_dir = data.path()});
  }
  EXPECT_FALSE(path_exists(staging));
  EXPECT_EQ(must(read_file(data / "settings.json")), "{}");
}

}  // namespace
}  // namespace corvane::application
