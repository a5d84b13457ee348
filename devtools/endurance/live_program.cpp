/*
 * Starts the program with ports and a data folder for one run, and brings it to where its page
 * shows frames of a RaceFeed. prepare makes the feed and the options, start launches the process
 * and connects it, and feed and engine_command then work through the open page.
 */
#include "live_program.h"

#include "work_folder.h"

namespace corvane::endurance {

Result<LiveProgram::Rig> LiveProgram::prepare(const Path& work,
                                              const std::optional<std::string>& devtools) {
  // Each side needs the other's port: the feed sends to this one, and the options below name the
  // feed's own.
  const uint16_t program_port = TRY(free_udp_port());
  RaceFeed feed = TRY(RaceFeed::open(program_port));
  BridgeProcess::Options options{.devtools = devtools.value_or(devtools_beside_this_program()),
                                 .data_dir = work / "data",
                                 .log = work / "program.log",
                                 .gt7_receive_port = program_port,
                                 .gt7_send_port = feed.own_port()};
  return Rig{std::move(feed), std::move(options)};
}

Result<LiveProgram> LiveProgram::start(const BridgeProcess::Options& options, RaceFeed& feed) {
  BridgeProcess process = TRY(BridgeProcess::start(options));
  auto page = TRY(PageSocket::open(process.port()));
  LiveProgram live{std::move(process), std::move(page)};
  json::Value connect;
  connect.set("type", "connectLive");
  connect.set("ip", "127.0.0.1");
  connect.set("mode", "AUTO");
  json::Value params;
  params.set("cmd", std::move(connect));
  TRY(live.page->request("engine_command", params));
  // The reply alone does not show that packets arrive, so start returns only once a frame with a
  // packet id has come.
  TRY(feed.knock(*live.page));
  return live;
}

Result<json::Value> LiveProgram::engine_command(std::string_view type) {
  json::Value command;
  command.set("type", type);
  json::Value params;
  params.set("cmd", std::move(command));
  return page->request("engine_command", params);
}

Status LiveProgram::feed(RaceFeed& feed, uint64_t count) {
  const Status fed = feed.feed(*page, count);
  // A stall of a program that still runs keeps the feed's own error text.
  if (!fed && !process.running()) {
    return fail("the program ended while it took packets; see program.log");
  }
  return fed;
}

}  // namespace corvane::endurance
