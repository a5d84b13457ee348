/*
 * Drives updates from a local server with signed downloads, for an app that is told it runs as an
 * AppImage. One test goes through to the replaced file and the program's exit; the others block or
 * break the preparation, and check the reported reason and that the old file is untouched. The
 * usual order is to check, apply, answer the request to save where the apply gets that far, and
 * then read update events until the phase settles.
 */
#include <gmock/gmock.h>

#include "application/testing/running_app.h"
#include "base/testing/results.h"
#include "engine/testing/rig.h"
#include "games/demo/gt7_demo.h"
#include "http/testing/canned_server.h"
#include "updater/testing/test_signer.h"

namespace corvane::application {
namespace {

using corvane::testing::must;
using http::testing::CannedServer;
using http::testing::response;
using testing::RunningApp;
using testing::TestPage;

// Served as the download and later compared with the installed file, byte for byte.
constexpr std::string_view new_program = "#!/bin/sh\necho 0.8.0\n";

// An update server on loopback that offers 0.8.0 to the program, which runs as an AppImage.
struct UpdateServer {
  updater::testing::TestSigner signer;
  corvane::testing::TempFolder folder;
  // Paths under /api/downloads/ give the program, and every other path gives the offer, signed for
  // these bytes and this version. The handler reaches signer and server through this, so the
  // object has to stay where it was built.
  CannedServer server{[this](std::string_view path) {
    if (path.starts_with("/api/downloads/")) {
      return response(200, new_program);
    }
    return response(200,
                    json::object("version", "0.8.0", "url",
                                 server.url("/api/downloads/v0.8.0/Corvane_0.8.0_amd64.AppImage"),
                                 "signature", signer.sign(as_bytes(new_program), "0.8.0"))
                        .text);
  }};

  Path appimage() const { return folder / "Corvane.AppImage"; }

  // Also writes the old program to disk, so calling it again after an install would undo the
  // replacement.
  Options options() {
    must(write_file(appimage(), "#!/bin/sh\necho 0.7.0\n"));
    return {.updates = updater::UpdaterSettings{.version = "0.7.0",
                                                .appimage = appimage(),
                                                .server = server.url(""),
                                                .public_key = signer.public_key()}};
  }
};

// The status once the apply has stopped changing it.
json::Value settled_update(TestPage& page) {
  // Passes over the three phases of an apply at work; any other phase, such as available or error,
  // ends the loop.
  for (;;) {
    json::Value status = page.next("update");
    const std::string phase = *status["phase"].as_string();
    if (phase != "downloading" && phase != "preparing" && phase != "installing") {
      return status;
    }
  }
}

TEST(Update, WaitsForABackupThenInstallsAndRestarts) {
  UpdateServer updates;
  RunningApp app(updates.options());
  TestPage page(app);
  EXPECT_EQ(must(page.request("updater_check"))["phase"], "available");

  // A backup holds the app's data.
  must(app.shell().claim_data());
  // Called to empty the queue. The check's own status is available too, and would otherwise be
  // taken below for the outcome of the apply.
  page.has_received("update");
  // The request is answered while the apply is still at work; how it ended comes later, as an
  // event.
  EXPECT_EQ(must(page.request("updater_apply"))["phase"], "downloading");
  const json::Value blocked = settled_update(page);
  EXPECT_EQ(blocked["phase"], "available") << json::write(blocked);
  EXPECT_EQ(blocked["blocker"], "maintenance");
  EXPECT_EQ(must(read_file(updates.appimage())), "#!/bin/sh\necho 0.7.0\n");
  // Without this the second apply would be blocked in the same way.
  app.shell().end_data_operation();

  must(page.request("updater_apply"));
  // The preparation waits for the window to save, and goes on only after a good answer.
  page.answer_flush(true);
  app.wait_for_exit();
  EXPECT_TRUE(app.application().restart_requested());
  EXPECT_EQ(must(read_file(updates.appimage())), new_program);
  // The loop has ended but the application object still answers. A successful preparation never
  // gives its claim back, so requests for data stay refused.
  EXPECT_EQ(corvane::testing::error_of(page.request("list_sessions")), "app data is being updated");
}

TEST(Update, WaitsWhileTheEngineRecords) {
  UpdateServer updates;
  Options options = updates.options();
  // Kept in a variable because the simulated console must send to the same port that the engine
  // listens on.
  const uint16_t port = engine::testing::free_port();
  options.engine = {
      .gt7_receive_port = port, .gt7_send_port = engine::testing::free_port(), .auto_record = true};
  RunningApp app(std::move(options));
  TestPage page(app);
  must(page.request("engine_command",
                    R"({"cmd":{"type":"connectLive","ip":"127.0.0.1","mode":"AUTO"}})"));
  games::Gt7Demo console(protocol::PacketVariant::c);
  const auto blocker = [&] { return app.shell().engine_request<engine::QueryUpdateBlocker>(); };
  // Sends packets until the engine names a blocker, 2000 at most. A blocker() that is true means
  // that nothing is in the way.
  for (int sent = 0; sent < 2000 && blocker(); ++sent) {
    engine::testing::send_as_console(console.next_packet(), port);
  }
  // Ends the test if no recording has begun, since all that follows depends on it.
  ASSERT_EQ(corvane::testing::error_of(blocker()), "update.recording");

  must(page.request("updater_check"));
  page.has_received("update");
  must(page.request("updater_apply"));
  const json::Value blocked = settled_update(page);
  EXPECT_EQ(blocked["phase"], "available") << json::write(blocked);
  // The engine's code update.recording, as engine_answer translates it.
  EXPECT_EQ(blocked["blocker"], "recording");
  EXPECT_EQ(must(read_file(updates.appimage())), "#!/bin/sh\necho 0.7.0\n");
}

TEST(Update, WaitsWhileTheDriverSharesWithEngineers) {
  UpdateServer updates;
  RunningApp app(updates.options());
  TestPage page(app);
  must(page.request("remote_share_start", R"({"name":"Ayrton"})"));
  must(page.request("updater_check"));
  page.has_received("update");
  must(page.request("updater_apply"));
  const json::Value blocked = settled_update(page);
  EXPECT_EQ(blocked["phase"], "available") << json::write(blocked);
  EXPECT_EQ(blocked["blocker"], "remote");
  EXPECT_EQ(must(read_file(updates.appimage())), "#!/bin/sh\necho 0.7.0\n");
}

TEST(Update, AWindowThatCannotSaveStopsTheUpdateAndTheAppGoesOn) {
  UpdateServer updates;
  RunningApp app(updates.options());
  TestPage page(app);
  must(page.request("updater_check"));
  must(page.request("updater_apply"));
  // The window says that it could not save, which makes the preparation fail and give its claim
  // back.
  page.answer_flush(false);
  // Any earlier notice was passed over while answer_flush looked for its event, so the first one
  // left must say that maintenance is over. It is read before the status, because next drops what
  // it skips.
  EXPECT_FALSE(page.next("notice", "maintenance")["active"].as_bool().value());
  const json::Value failed = settled_update(page);
  EXPECT_EQ(failed["phase"], "error");
  EXPECT_EQ(json::write(failed["error"]),
            R"({"code":"persistence","detail":"could not save window main"})");
  // Answered again, unlike after an update that went through.
  EXPECT_TRUE(page.request("list_sessions"));
  EXPECT_EQ(must(read_file(updates.appimage())), "#!/bin/sh\necho 0.7.0\n");
}

TEST(Update, WindowPlacesThatCannotBeKeptStopTheUpdateAndTheAppGoesOn) {
  UpdateServer updates;
  RunningApp app(updates.options());
  // A folder where the windows' places are written makes writing them fail.
  must(create_folder(app.data_dir() / ".window-state.json"));
  TestPage page(app);
  must(page.request("updater_check"));
  must(page.request("updater_apply"));
  // The window saves well here, so the preparation gets as far as writing the windows' places and
  // fails there.
  page.answer_flush(true);
  EXPECT_FALSE(page.next("notice", "maintenance")["active"].as_bool().value());
  const json::Value failed = settled_update(page);
  EXPECT_EQ(failed["phase"], "error");
  EXPECT_EQ(failed["error"]["code"], "persistence") << json::write(failed);
  EXPECT_TRUE(page.request("list_sessions"));
  EXPECT_EQ(must(read_file(updates.appimage())), "#!/bin/sh\necho 0.7.0\n");
}

}  // namespace
}  // namespace corvane::application
