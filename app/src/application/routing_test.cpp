/*
 * Sends requests, engine commands and raw invokes to a running app as its windows would, and
 * checks the answers, the events other windows get and what the headless desktop was asked to
 * show. The fixture gives each test a fresh app, a subscribed main page and a folder outside the
 * app's data. Its helpers turn a result into one string, so that a success and an error are
 * compared in the same way. One test instead feeds small method tables of its own to the check
 * that the app makes on its roads.
 */
#include <gmock/gmock.h>

#include "application/methods.h"
#include "application/testing/running_app.h"
#include "base/testing/results.h"

namespace corvane::application {
namespace {

using corvane::testing::error_of;
using corvane::testing::must;
using ::testing::ElementsAre;

// A host that no road of the shell asks.
struct Stray {};

// The tests look at where a row leads and not at what it answers, so null will do for any host
// type.
template <typename Host>
bridge::Reply nothing(Host&, const bridge::WindowCall&) {
  return bridge::null_reply();
}

// The counterpart for rows whose handler takes the call alone, without a host.
bridge::Reply nothing_of_the_data(const bridge::Call&) {
  return bridge::null_reply();
}

class Routing : public ::testing::Test {
 protected:
  // Gives a successful answer as JSON text and a failure as its bare message. A string that was
  // answered therefore keeps its quotes, as in "old", while words without quotes are an error.
  std::string ask(std::string method, std::string params = "{}") {
    const auto reply = page.request(std::move(method), std::move(params));
    return reply ? json::write(*reply) : reply.error();
  }

  // The command travels under the key cmd: {"type":"startDemo"} is sent as
  // {"cmd":{"type":"startDemo"}}.
  std::string command(const json::Raw& cmd) {
    return ask("engine_command", json::object("cmd", cmd).text);
  }

  // Goes below the level of requests, to choose the window's label and whether the page is the
  // app's own. Use it only for commands that answer before handle_invoke returns: the callback
  // writes to a local by reference, and that local is read right after the call.
  std::string invoke(std::string command, std::string window, bool from_own_page) {
    std::string answer;
    app.application().handle_invoke({
        .window = std::move(window),
        .from_own_page = from_own_page,
        .command = std::move(command),
        .respond = [&](const Result<std::string>& reply) { answer = error_of(reply); },
    });
    return answer;
  }

  // Asks through the platform's call, because the event loop runs on the app's main thread and not
  // on the test's.
  platform::Geometry main_geometry() {
    return must(app.platform().call([&]() -> Result<platform::Geometry> {
      return app.shell().windows.find("main")->geometry();
    }));
  }

  // Paths in here lie outside the app's data folder, so requests need a grant to touch them.
  const corvane::testing::TempFolder outside;
  // A build with an update service, not started from an AppImage.
  testing::RunningApp app{
      {.updates = updater::UpdaterSettings{
           .version = "0.7.0", .server = "https://updates.example", .public_key = "key"}}};
  // Keeps a reference to the application and subscribes while it is built, so it must be declared
  // after the app.
  testing::TestPage page{app};
};

TEST_F(Routing, ADemoReachesThePage) {
  EXPECT_EQ(command(json::object("type", "startDemo")), "null");
  // Frames whose cap is 0 are acknowledged and passed over. If no frame comes at all, next throws,
  // and the test fails instead of hanging.
  while (page.next("frame")["cap"] == 0) {
    ask("frame_ack");
  }
  // Names are matched by case: the same name with a small l is a known request.
  EXPECT_EQ(ask("List_sessions"), "unknown request: List_sessions");
}

// A row whose answer no road reaches stops the program at its start, rather than answering a
// page "unknown request" or nothing at all.
TEST_F(Routing, RefusesARowThatNoRoadReaches) {
  using enum bridge::Tier;
  using enum bridge::WhileFollowing;
  using enum bridge::ForOverlay;
  using Files = bridge::HostMethod<native::FileAccess>;
  // The control: this pair of host and tier has a road, so the refusals below come from what their
  // rows change.
  constexpr Files of_its_host[] = {{"files", nothing<native::FileAccess>, native, local, denied}};
  // Same tier and flags as the row that passes; only the host type differs.
  constexpr bridge::HostMethod<Stray> of_no_host[] = {
      {"stray", nothing<Stray>, native, local, denied}};
  // The reverse case: the host is the right one, but the tier leads elsewhere.
  constexpr Files of_another_host[] = {
      {"in_backup", nothing<native::FileAccess>, backup, local, denied},
      {"in_shell", nothing<native::FileAccess>, shell, local, denied},
      {"in_link", nothing<native::FileAccess>, remote, local, denied},
      {"in_data", nothing<native::FileAccess>, data, local, denied}};
  // Indexes one group by itself and runs the check on it. A group that cannot be indexed fails in
  // must, so it is not mistaken for a refusal.
  const auto check = [&](const bridge::MethodGroup& group) {
    const std::array groups{&group};
    return error_of(app.application().check_roads(must(bridge::MethodIndex::of(groups))));
  };
  EXPECT_EQ(check(of_its_host), "(no error)");
  EXPECT_EQ(check(of_no_host), "no road reaches the answer of the request method stray");
  for (const Files& row : of_another_host) {
    // A span of one row makes a group of its own. The error names a single method, so rows checked
    // together would not each be proven.
    EXPECT_EQ(check(std::span(&row, 1)),
              fmt::format("no road reaches the answer of the request method {}", row.name));
  }
  // Of the right host, but in a group that the index their road looks the name up in lacks.
  constexpr bridge::HostMethod<remote::RemoteService> of_the_link[] = {
      {"remote_elsewhere", nothing<remote::RemoteService>, remote, local, denied}};
  // The const is part of the host type, which makes this a kind of row apart from the one above.
  constexpr bridge::HostMethod<const remote::LinkContext> shown_by_the_link[] = {
      {"remote_shown_elsewhere", nothing<const remote::LinkContext>, remote, forwarded, denied}};
  constexpr bridge::HostMethod<shell::Updater> of_the_updater[] = {
      {"updater_elsewhere", nothing<shell::Updater>, updater, local, denied}};
  constexpr bridge::Method of_the_data[] = {
      {"data_elsewhere", nothing_of_the_data, local, read, bridge::DriverData::reads}};
  // Such an entry is given a name and no handler, yet it too needs a road that answers it.
  constexpr bridge::UnavailableName of_nobody[] = {bridge::UnavailableName("none_elsewhere")};
  // Answered on the desktop, but only the link's rows go to a driver.
  constexpr Files forwarded_from_the_desktop[] = {
      {"files_forwarded", nothing<native::FileAccess>, native, forwarded, denied}};
  // Each group holds one row, so group[0] below is the row that the error must name.
  const bridge::MethodGroup outside_their_index[] = {
      of_the_link, shown_by_the_link, of_the_updater,
      of_the_data, of_nobody,         forwarded_from_the_desktop,
  };
  for (const bridge::MethodGroup& group : outside_their_index) {
    EXPECT_EQ(check(group),
              fmt::format("no road reaches the answer of the request method {}", group[0].name));
  }
  // The program's real tables pass the same check that refused the rows above.
  EXPECT_EQ(error_of(app.application().check_roads(program_methods())), "(no error)");
}

TEST_F(Routing, DiscordMethodsReachTheBotsSettings) {
  // Nothing has been saved in the fresh data folder, so the bot is off, not configured and at
  // volume 1.0.
  EXPECT_EQ(ask("discord_status"),
            R"({"bot":{"botName":null,"channel":null,"error":null,"servers":0,"state":"off"},)"
            R"("botName":null,"configured":false,"enabled":false,"inviteUrl":null,"volume":1.0})");
  // The volume passes through single precision: the float nearest to 0.9 is written as
  // 0.8999999761581421 once it is widened to a double.
  EXPECT_EQ(ask("discord_volume", R"({"volume":0.9})").find(R"("volume":0.8999999761581421)") !=
                std::string::npos,
            true);
  EXPECT_EQ(ask("discord_save", R"({"token":"short"})"), "invalidToken");
  // The wording differs from the "unknown request" that List_sessions gets, so this name did reach
  // the Discord methods.
  EXPECT_EQ(ask("discord_whatever"), "unknown method discord_whatever");
  // A bot that is not running is a regular answer with ok set to false, not an error.
  EXPECT_EQ(ask("discord_test"), R"({"ok":false,"step":"notRunning"})");
}

TEST_F(Routing, AForeignPageMayCallNothing) {
  EXPECT_EQ(invoke("subscribe", "main", false), "Command subscribe not allowed by ACL");
  EXPECT_EQ(invoke("request", "main", false), "Command request not allowed by ACL");
  // The same call from the app's own page gets past the permission check and fails on its missing
  // method, so the refusal above came from the flag alone.
  EXPECT_EQ(invoke("request", "main", true), "command request missing required key method");
  EXPECT_EQ(invoke("plugin:window|close", "main", true),
            "Command plugin:window|close not allowed by ACL");
  // Near misses of main, by a longer word, a suffix and a capital, and one plain other name. The
  // label has to match whole and by case.
  for (const char* window : {"mainly", "main#1", "Main", "settings"}) {
    EXPECT_EQ(invoke("plugin:window|title", window, true),
              "Command plugin:window|title not allowed by ACL")
        << window;
  }
  // The prefix pane- is enough to pass the permission check, even with nothing after it; "not
  // found" is a later answer.
  EXPECT_EQ(invoke("plugin:window|title", "pane-", true), "Command plugin:window|title not found");
}

TEST_F(Routing, OnlyTheOtherWindowsHearOfASuccessfulSave) {
  testing::TestPage pane(app, "pane-editor");
  // The document is a lone brace, which is not JSON. The first synced event that the pane sees
  // below belongs to the second save, so this failed one announced nothing.
  EXPECT_FALSE(page.request("save_document", R"({"json":"{"})"));
  EXPECT_EQ(ask("save_document", R"({"json":"{}","game":"f1","origin":"abc"})"), "null");
  EXPECT_EQ(json::write(pane.next("synced")), R"({"what":"document","game":"f1","origin":"abc"})");
  EXPECT_FALSE(page.has_received("synced"));
}

TEST_F(Routing, TheUpdaterAnswersEveryWindowAndObeysOnlyTheMainOne) {
  testing::TestPage pane(app, "pane-tools");
  // The main page has asked for nothing yet: the status comes by itself. The settings have a
  // server and a key but no AppImage, hence the phase unsupported with the reason package.
  EXPECT_EQ(json::write(page.next("update")),
            R"({"phase":"unsupported","currentVersion":"0.7.0","available":null,)"
            R"("downloadedBytes":0,"totalBytes":null,"blocker":null,)"
            R"("unsupportedReason":"package","error":null,"restartRequired":false})");
  EXPECT_EQ(must(pane.request("updater_status"))["phase"], "unsupported");
  EXPECT_EQ(error_of(pane.request("updater_check")),
            "Updates can only be controlled by the main window");
  // The main window passes the check that stopped the pane, and meets the next one.
  EXPECT_EQ(ask("updater_check"), "Automatic updates are unavailable for this build");
  // The default {} was accepted above, yet null counts as parameters.
  EXPECT_EQ(ask("updater_status", "null"), "Updater operations do not accept parameters");
  EXPECT_EQ(ask("updater_statu"), "Unknown updater operation");
  // The event goes to the main window only; a pane has to ask for updater_status.
  EXPECT_FALSE(pane.has_received("update"));
}

TEST_F(Routing, FilesNeedTheGrantOfADialog) {
  const Path file = outside / "a.json";
  const std::string params = json::object("path", file, "content", "new").text;
  must(write_file(file, "old"));
  EXPECT_EQ(ask("read_text_file", params), "file access denied");
  // The extension a.b is not used as it stands: the first dialog listed at the end of the test
  // asks for json. No answer was queued, so the dialog yields null.
  EXPECT_EQ(ask("pick_open_path", R"({"ext":"a.b","defaultName":"x"})"), "null");

  app.platform().answer_next_dialog(file);
  EXPECT_EQ(ask("open_recording"), json::write(file));
  EXPECT_EQ(ask("read_text_file", params), R"("old")");
  // A grant holds for the path as the dialog gave it. This is another spelling of the same file,
  // and it is refused.
  EXPECT_EQ(ask("read_text_file", json::object("path", outside / "./a.json").text),
            "file access denied");
  // Opening a recording grants reading only.
  EXPECT_EQ(ask("write_text_file", params), "file access denied");

  // Three characters are no whole base64 group. The refusal comes before any dialog, as the list
  // at the end shows.
  EXPECT_EQ(ask("save_text_file", R"({"base64":"abc"})"), "invalid file data");
  app.platform().answer_next_dialog(file);
  // The base64 text decodes to the single byte 0xFF and wins over content. That byte is not valid
  // UTF-8, which is why the next read finds no text file.
  EXPECT_EQ(
      ask("save_text_file", R"({"base64":"/w==","content":"x","ext":"ld","defaultName":"n"})"),
      R"({"saved":true,"name":"a.json"})");
  EXPECT_EQ(ask("read_text_file", params), "not a text file");
  // Refused before on this same path; the save dialog has since granted writing.
  EXPECT_EQ(ask("write_text_file", params), "null");
  EXPECT_EQ(must(read_file(file)), "new");
  EXPECT_THAT(app.platform().shown(),
              ElementsAre("open json File", "open gt7rec Corvane recording", "save ld File n"));
}

TEST_F(Routing, EngineCommandsInEitherFormNeedAGrantToo) {
  const Path secret = outside / "secret";
  const Path own = app.data_dir() / "own.gt7rec";
  // Appended to the folder's text rather than joined to it, so the path begins like the data
  // folder's but lies beside it. Comparing paths as plain text would let it in.
  const Path sibling = app.data_dir().native() + "-other";
  for (const Path& file : {secret, own, sibling}) {
    must(write_file(file, ""));
  }
  // The link itself lies in the data folder, but where it leads is what counts.
  fs::create_symlink(secret, app.data_dir() / "link");

  // A command is either an object with a type or an array with the type first, and its path must
  // be found in both. The first case shows that an export needs a grant even inside the data
  // folder, where loading a replay does not.
  for (const json::Raw& cmd : {
           json::object("type", "trackExport", "id", "a", "path", own),
           json::Raw{json::write(std::tuple("trackExport", "a", secret))},
           json::Raw{json::write(std::tuple("loadReplay", secret))},
           json::object("type", "loadReplay", "path", app.data_dir() / "link"),
           json::object("type", "loadReplay", "path", sibling),
       }) {
    EXPECT_EQ(command(cmd), "file access denied: choose the file in the dialog") << cmd.text;
  }
  EXPECT_EQ(command(json::object("type", "loadReplay", "path", own)), "null");
  EXPECT_EQ(command(json::object("type", "loadReplay")), "invalid command: missing field `path`");
}

TEST_F(Routing, NotificationsAndLinksAreCheckedFirst) {
  // The JSON escape stands for a control character. It does not count as text, so the title is
  // empty.
  EXPECT_EQ(ask("notify", R"({"title":"\u0007"})"), "empty notification");
  // The line break and the space after it are shown as one space.
  EXPECT_EQ(ask("notify", R"({"title":"Box","body":"this\n lap"})"), "null");
  EXPECT_EQ(ask("open_support", R"({"url":"file:///etc/passwd"})"), "not a support link");
  EXPECT_THAT(app.platform().shown(), ElementsAre("notify Box this lap"));
}

TEST_F(Routing, APageHasOnePane) {
  EXPECT_EQ(ask("open_window", R"({"page":"main"})"), "unknown page");
  // The second round must find the pane that is already open, so the list below still has one
  // entry.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(ask("open_window", R"({"page":"analysis"})"), "null");
  }
  EXPECT_EQ(ask("list_windows"), R"(["analysis"])");
}

TEST_F(Routing, BorderlessReturnsToWhereTheWindowFirstWas) {
  // Monitors are counted from 0, so index 1 is the second one.
  EXPECT_EQ(json::write(must(page.request("list_monitors"))[1]),
            R"({"index":1,"name":"Display 2","width":2560,"height":1440,"primary":false})");
  const platform::Geometry windowed = main_geometry();
  // There is no monitor 7; the window still goes borderless, on the primary one, 1920 wide.
  ask("set_fullscreen", R"({"fullscreen":true,"borderless":true,"monitor":7})");
  EXPECT_EQ(main_geometry().width, 1920);
  // Already borderless when this comes. The place to return to must stay the windowed one and not
  // become that of the first monitor, or the comparison with windowed below would fail.
  ask("set_fullscreen", R"({"fullscreen":true,"borderless":true,"monitor":1})");
  EXPECT_EQ(main_geometry(), (platform::Geometry{1920, 0, 2560, 1440}));
  EXPECT_EQ(ask("is_fullscreen"), "true");

  // A value that is not a boolean counts as false, so this leaves fullscreen.
  ask("set_fullscreen", R"({"fullscreen":"yes"})");
  EXPECT_EQ(main_geometry(), windowed);
  EXPECT_EQ(ask("is_fullscreen"), "false");
}

}  // namespace
}  // namespace corvane::application
