/*
 * Drives the updater through its request methods against a local server and a small shell script
 * in place of the AppImage. The fixture serves the offer and the package, records the phase of
 * each event, and lets a test choose what the host answers. A typical test makes an offer, builds
 * an updater, checks and applies, then runs the script to see which version is installed. Fixture
 * state that the server or the update's thread also uses is atomic or under a mutex, or is set
 * only while no apply runs.
 */
#include "shell/updater.h"

#include <atomic>
#include <cstdio>
#include <map>
#include <tuple>

#include <gmock/gmock.h>

#include "base/testing/results.h"
#include "base/testing/temp_folder.h"
#include "bridge/method.h"
#include "http/testing/canned_server.h"
#include "updater/testing/test_signer.h"

namespace corvane::shell {
namespace {

using corvane::testing::error_of;
using corvane::testing::must;
using http::testing::CannedServer;
using http::testing::response;
using ::testing::ElementsAre;
using updater::testing::TestSigner;

// A script that prints its version is enough for a program here: running the file afterwards tells
// whether it was replaced.
std::string program_printing(std::string_view version) {
  return fmt::format("#!/bin/sh\necho {}\n", version);
}

// What the program at `path` prints when it runs.
std::string run_program(const Path& path) {
  // The path goes to the shell as a command, so the file must be executable. At most 64 bytes are
  // read, more than a version line needs, and the string is then cut to what came.
  FILE* const pipe = popen(path.c_str(), "r");
  std::string output(64, '\0');
  output.resize(fread(output.data(), 1, output.size(), pipe));
  pclose(pipe);
  return output;
}

// An AppImage of 0.7.0 that prints its version, an update server on loopback that offers one
// version, signed with a key of the test's own, and the rest of the program as a test double.
class UpdaterTest : public ::testing::Test {
 protected:
  UpdaterTest() {
    must(write_file(appimage_, program_printing("0.7.0")));
    // Without the execute right run_program() could not start the old version, which the failure
    // tests expect to still run.
    std::filesystem::permissions(appimage_, std::filesystem::perms::owner_all);
  }

  // The server offers `version` at `url` (its expected address when empty), with a package that
  // prints the version, signed as `signature` (a good signature when empty).
  void offer(std::string version, std::string url = {}, std::string signature = {}) {
    const std::lock_guard lock(mutex_);
    package_ = program_printing(version);
    // For 0.8.0 this ends in "/api/downloads/v0.8.0/Corvane_0.8.0_amd64.AppImage", the form that
    // the updater accepts for that version.
    url_ = url.empty() ? server_.url(fmt::format("/api/downloads/v{}/Corvane_{}_amd64.AppImage",
                                                 version, version))
                       : url;
    signature_ = signature.empty() ? signer_.sign(as_bytes(package_), version) : signature;
    // Moved from last, since the package, the address and the signature are all made from it
    // above.
    version_ = std::move(version);
  }

  void cut_downloads_short() { cut_short_ = true; }
  // The package goes out with its last line's digit changed, under the good package's signature.
  void flip_a_byte() {
    const std::lock_guard lock(mutex_);
    // The last byte is the newline, so the one before it is the version's last digit. For 0.8.0
    // the '0' becomes '1' and the script would print 0.8.1. The length stays the same, so only the
    // signature can give it away.
    package_[package_.size() - 2] ^= 1;
  }

  // Replaces any earlier updater, whose destructor waits for its apply, so a loop over cases
  // starts each one with a fresh status. The counters and the recorded phases belong to the
  // fixture and carry on.
  Updater& updater(std::string running = "0.7.0", bool from_appimage = true) {
    updater::UpdaterSettings settings{
        .version = std::move(running),
        .server = server_.url(""),
        .public_key = signer_.public_key(),
    };
    if (from_appimage) {
      settings.appimage = appimage_;
    }
    updater_.emplace(std::move(settings), [this](const std::string& event) {
      // Events come from the test's thread during a check and from the update's thread during an
      // apply, hence the lock.
      const std::lock_guard lock(mutex_);
      phases_.push_back(*must(json::parse(event))["d"]["phase"].as_string());
    });
    // The functions read the members when they are called, so a test can set `blocker_` and
    // `prepared_` after building the updater, as long as no apply is running.
    updater_->set_host(UpdateHost{
        .find_blocker = [this] { return blocker_; },
        .prepare = [this] { return prepared_; },
        .restart = [this] { ++restarts_; },
    });
    return *updater_;
  }

  // For requests that must succeed. A refusal is tested by calling handle_request() directly and
  // reading its error.
  json::Value ask(std::string_view method, std::string_view caller = "main") {
    return must(json::parse(must(updater_->handle_request(method, caller, no_params_)).text));
  }

  // Applies, and waits until the apply has ended.
  json::Value apply() {
    ask("updater_apply");
    // The request answers while the phase is still "downloading", so only a status asked for after
    // this wait shows how the apply ended.
    updater_->wait_for_apply();
    return ask("updater_status");
  }

  int downloads() const { return downloads_; }
  std::vector<std::string> phases() {
    const std::lock_guard lock(mutex_);
    // Hands over the list and leaves it empty, so calling this and ignoring the result forgets the
    // phases so far.
    return std::exchange(phases_, {});
  }

  TestSigner signer_;
  corvane::testing::TempFolder folder_;
  const Path appimage_ = folder_ / "Corvane.AppImage";
  const json::Value no_params_ = must(json::parse("{}"));
  ApplyOutcome blocker_ = apply::Clear{};
  ApplyOutcome prepared_ = apply::Clear{};
  std::atomic<int> restarts_ = 0;

 protected:
  std::string answer(std::string_view path) {
    const std::lock_guard lock(mutex_);
    if (path.starts_with("/api/updates/beta/linux/x86_64/")) {
      return response(200, json::object("version", version_, "notes", notes_, "url", url_,
                                        "signature", signature_)
                               .text);
    }
    if (path.starts_with("/api/downloads/")) {
      ++downloads_;
      if (cut_short_) {
        // The header promises the whole package but only half of it follows, so the client sees
        // the body end too early.
        return fmt::format("HTTP/1.1 200 \r\nContent-Length: {}\r\n\r\n{}", package_.size(),
                           package_.substr(0, package_.size() / 2));
      }
      return response(200, package_);
    }
    return response(404, "");
  }

  std::mutex mutex_;
  std::string version_ = "0.7.0";
  std::string notes_ = "Faster laps.";
  std::string package_;
  std::string url_;
  std::string signature_;
  std::atomic<bool> cut_short_ = false;
  std::atomic<int> downloads_ = 0;
  std::vector<std::string> phases_;
  // The order of these members counts. The updater is destroyed before the phases and the mutex
  // that its events use, and the server, which answers from nearly all of the fixture, is made
  // last and destroyed first.
  std::optional<Updater> updater_;
  CannedServer server_{[this](std::string_view path) { return answer(path); }};
};

TEST_F(UpdaterTest, WithoutAnAppImageNothingIsChecked) {
  updater("0.7.0", false);
  const json::Value status = ask("updater_status");
  EXPECT_EQ(status["phase"], "unsupported");
  EXPECT_EQ(status["unsupportedReason"], "package");
  EXPECT_EQ(error_of(updater_->handle_request("updater_check", "main", no_params_)),
            "Automatic updates are unavailable for this build");
  // The caller is tested before the build, so another window gets this refusal and not the one
  // above.
  EXPECT_EQ(error_of(updater_->handle_request("updater_check", "pane-tools", no_params_)),
            "Updates can only be controlled by the main window");
}

// Any window may read the status; what changes it is the main windows' alone, and the development
// bridge's "main#2" is one of them.
TEST_F(UpdaterTest, OnlyTheMainWindowsControlUpdates) {
  // With an unsupported build each control is refused for another reason even when the caller is
  // right, so the loop can call them all and start nothing.
  updater("0.7.0", false);
  constexpr std::string_view refused = "Updates can only be controlled by the main window";
  size_t controls = 0;
  // Walks the updater's own table, so a method added later is tested too. The count at the end
  // makes a new or lost control show up.
  for (size_t i = 0; i < Updater::methods.size(); ++i) {
    const bridge::MethodRow& method = Updater::methods[i];
    const std::string_view name = method.name;
    const bool main_only = method.policy.access.main_window_only;
    EXPECT_EQ(error_of(updater_->handle_request(name, "pane-tools", no_params_)) == refused,
              main_only)
        << name;
    EXPECT_NE(error_of(updater_->handle_request(name, "main#2", no_params_)), refused) << name;
    controls += main_only ? 1 : 0;
  }
  EXPECT_EQ(controls, 3U);
}

TEST(Updater, ABuildWithoutAnUpdateServerSaysSoAndAsksNobody) {
  // Started from an AppImage in the first two cases, so "development" can come only from the
  // missing server or key. The third lacks everything and shows that this reason wins over
  // "package".
  const std::optional<Path> appimage = "/nowhere/Corvane.AppImage";
  for (const auto& [server, key, started_from] :
       {std::tuple{"", "key", appimage}, std::tuple{"https://updates.example", "", appimage},
        std::tuple{"", "", std::optional<Path>()}}) {
    std::vector<std::string> phases;
    Updater updater(
        {.version = "0.7.0", .appimage = started_from, .server = server, .public_key = key},
        [&](const std::string& event) {
          phases.push_back(json::write(must(json::parse(event))["d"]["phase"]));
        });
    const json::Value no_params = must(json::parse("{}"));
    const json::Value status =
        must(json::parse(must(updater.handle_request("updater_status", "main", no_params)).text));
    EXPECT_EQ(status["phase"], "unsupported");
    EXPECT_EQ(status["unsupportedReason"], "development");
    EXPECT_EQ(error_of(updater.handle_request("updater_check", "main", no_params)),
              "Automatic updates are unavailable for this build");
    EXPECT_EQ(error_of(updater.handle_request("updater_apply", "main", no_params)),
              "No update package is available");
    // A refused check returns before its first publish, so not even "checking" may appear.
    EXPECT_THAT(phases, ::testing::IsEmpty());
  }
}

TEST_F(UpdaterTest, OnlyANewerBetaAtItsOwnAddressIsOffered) {
  struct Case {
    std::string running;
    std::string offered;
    std::string url;
    std::string phase;
    std::string detail;
  };
  const std::string invalid = "Invalid beta update version or download URL";
  const std::string expected_080 =
      server_.url("/api/downloads/v0.8.0/Corvane_0.8.0_amd64.AppImage");
  // An empty address means the expected one. Refused are an older version, 1.0.0, a prerelease,
  // build metadata, an address with one letter too many, and one whose "http" was swapped for
  // "https" by replacing its first four letters. The same version is no update and gives "idle".
  // In the last case 0.7.0 is newer than the running 0.7.0-beta.2, since a prerelease comes before
  // its release.
  const std::vector<Case> cases = {
      {"0.7.0", "0.6.9", "", "error", invalid},
      {"0.7.0", "1.0.0", "", "error", invalid},
      {"0.7.0", "0.8.0-beta.1", "", "error", invalid},
      {"0.7.0", "0.8.0+build.5", "", "error", invalid},
      {"0.7.0", "0.8.0", expected_080 + "x", "error", invalid},
      {"0.7.0", "0.8.0", "https" + expected_080.substr(4), "error", invalid},
      {"0.7.0", "0.8", "", "error", "invalid version: 0.8"},
      {"0.7.0", "0.7.0", "", "idle", ""},
      {"0.7.0", "0.8.0", "", "available", ""},
      {"0.7.0-beta.2", "0.7.0", "", "available", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.running + " offered " + c.offered + " " + c.url);
    offer(c.offered, c.url);
    updater(c.running);
    const json::Value status = ask("updater_check");
    EXPECT_EQ(status["phase"], c.phase);
    if (c.phase == "error") {
      EXPECT_EQ(status["error"]["code"], "network");
      EXPECT_EQ(status["error"]["detail"], c.detail);
      EXPECT_TRUE(status["available"].is_null());
    }
    if (c.phase == "available") {
      EXPECT_EQ(status["available"]["version"], c.offered);
      EXPECT_EQ(status["available"]["notes"], "Faster laps.");
    }
  }
}

TEST_F(UpdaterTest, LongReleaseNotesAreCutAndAnApplyAfterNothingFoundIsRefused) {
  notes_ = std::string(20'000, 'n');
  offer("0.8.0");
  updater();
  EXPECT_EQ(ask("updater_check")["available"]["notes"].as_string()->size(), 16'384);
  // The server now offers the running version, so the second check finds nothing and must also
  // forget the 0.8.0 found before; the apply then has no offer to take.
  offer("0.7.0");
  EXPECT_EQ(ask("updater_check")["phase"], "idle");
  EXPECT_EQ(error_of(updater_->handle_request("updater_apply", "main", no_params_)),
            "No update package is available");
}

TEST_F(UpdaterTest, AnOfferThatTheKeyDoesNotVouchForIsASignatureError) {
  const TestSigner stranger;
  const std::string package = program_printing("0.8.0");
  // The package is good in every case and only the signature is wrong: made with another key, made
  // for another version, without a version in its comment, or not decodable. All four come to
  // light in the check, before anything is applied.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {stranger.sign(as_bytes(package), "0.8.0"), "the update was signed with another key"},
      {signer_.sign(as_bytes(package), "0.9.0"),
       "the update signature names version 0.9.0, not 0.8.0"},
      {signer_.sign_with_comment(as_bytes(package), "timestamp:1"),
       "the update signature names no version"},
      {"untrusted comment: nothing\nRUQ\n", "the update signature could not be decoded"},
  };
  for (const auto& [signature, detail] : cases) {
    SCOPED_TRACE(detail);
    offer("0.8.0", "", signature);
    updater();
    const json::Value status = ask("updater_check");
    EXPECT_EQ(status["phase"], "error");
    EXPECT_EQ(status["error"]["code"], "signature");
    EXPECT_EQ(status["error"]["detail"], detail);
  }
}

TEST_F(UpdaterTest, AGoodUpdateIsInstalledAndStarted) {
  offer("0.8.0");
  updater();
  ask("updater_check");
  // Forgets "checking" and "available", so that the list below holds the phases of the apply
  // alone.
  phases();
  const json::Value status = apply();
  EXPECT_EQ(restarts_, 1);
  // A progress event would add another "downloading", so this also expects the small package to
  // arrive before one is due.
  EXPECT_THAT(phases(), ElementsAre("downloading", "preparing", "installing"));
  EXPECT_EQ(status["downloadedBytes"], status["totalBytes"]);
  EXPECT_EQ(run_program(appimage_), "0.8.0\n");
  // The program must be alone in its folder: no partial or temporary file may stay behind.
  EXPECT_THAT(list_folder(folder_.path()), ElementsAre(appimage_));
}

TEST_F(UpdaterTest, APackageWithOneByteFlippedIsNotInstalled) {
  offer("0.8.0");
  // Has to follow offer(), which writes the package anew and signs it.
  flip_a_byte();
  updater();
  ask("updater_check");
  const json::Value status = apply();
  EXPECT_EQ(status["phase"], "error");
  // This code shows that the package was refused as it was downloaded; a failure while installing
  // would be told as "install".
  EXPECT_EQ(status["error"]["code"], "signature");
  EXPECT_EQ(status["error"]["detail"], "the update signature does not verify");
  EXPECT_EQ(restarts_, 0);
  EXPECT_EQ(run_program(appimage_), "0.7.0\n");
  EXPECT_THAT(list_folder(folder_.path()), ElementsAre(appimage_));
}

TEST_F(UpdaterTest, ADownloadCutHalfWayLeavesTheOldProgramRunnable) {
  offer("0.8.0");
  cut_downloads_short();
  updater();
  ask("updater_check");
  const json::Value status = apply();
  EXPECT_EQ(status["phase"], "error");
  EXPECT_EQ(status["error"]["code"], "network");
  // The offer is still shown after the failure, so the user can try again without another check.
  EXPECT_EQ(status["available"]["version"], "0.8.0");
  EXPECT_EQ(restarts_, 0);
  EXPECT_EQ(run_program(appimage_), "0.7.0\n");
  EXPECT_THAT(list_folder(folder_.path()), ElementsAre(appimage_));
}

TEST_F(UpdaterTest, ABlockedApplyKeepsItsPackageForTheNextOne) {
  offer("0.8.0");
  updater();
  ask("updater_check");
  // Blocks in prepare(), after the download. A blocker from find_blocker() would stop the apply
  // before there was a package to keep.
  prepared_ = apply::Blocked{UpdateBlocker::recording};
  json::Value status = apply();
  EXPECT_EQ(status["phase"], "available");
  EXPECT_EQ(status["blocker"], "recording");
  EXPECT_EQ(downloads(), 1);

  // A check that finds the same version keeps the package.
  ask("updater_check");
  prepared_ = apply::Clear{};
  apply();
  // Still one download after the second apply, so the installed program came from the kept
  // package.
  EXPECT_EQ(downloads(), 1);
  EXPECT_EQ(restarts_, 1);
  EXPECT_EQ(run_program(appimage_), "0.8.0\n");
}

TEST_F(UpdaterTest, WhatStopsAnApplyIsTold) {
  struct Case {
    ApplyOutcome blocker;
    ApplyOutcome prepared;
    std::string phase;
    std::string blocked_by;
    std::string code;
    bool restart_required;
  };
  // The empty strings mark fields that are not compared. The case that requires a restart must
  // stay last, because the requests after the loop need the state it leaves behind.
  const std::vector<Case> cases = {
      {apply::Blocked{UpdateBlocker::recording}, apply::Clear{}, "available", "recording", "",
       false},
      {apply::Failed{"timed out waiting on channel"}, apply::Clear{}, "error", "", "persistence",
       false},
      {apply::Clear{}, apply::Failed{"could not save window main"}, "error", "", "persistence",
       false},
      {apply::Clear{}, apply::InstallFailed{"disk full"}, "restartRequired", "", "install", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.phase + c.blocked_by + c.code);
    offer("0.8.0");
    updater();
    ask("updater_check");
    // Set between the check and the apply, when no thread of the updater reads them.
    blocker_ = c.blocker;
    prepared_ = c.prepared;
    const json::Value status = apply();
    EXPECT_EQ(status["phase"], c.phase);
    EXPECT_EQ(status["restartRequired"], c.restart_required);
    if (!c.blocked_by.empty()) {
      EXPECT_EQ(status["blocker"], c.blocked_by);
    }
    if (!c.code.empty()) {
      EXPECT_EQ(status["error"]["code"], c.code);
    }
    // None of the cases gets as far as installing, so the old program must be untouched each time.
    EXPECT_EQ(run_program(appimage_), "0.7.0\n");
  }
  EXPECT_EQ(error_of(updater_->handle_request("updater_check", "main", no_params_)),
            "An update operation is already running");
  ask("updater_restart");
  // The count runs over the whole test, so one restart also proves that none of the stopped
  // applies restarted the program.
  EXPECT_EQ(restarts_, 1);
}

}  // namespace
}  // namespace corvane::shell
