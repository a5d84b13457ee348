/*
 * Runs the application without windows and serves its page to browsers until the platform's event
 * loop ends. Options and the folder lock come first, so a failure there ends the command before a
 * port is bound. The port is bound next, and serving starts once the application exists.
 */
#include <csignal>
#include <cstdio>

#include "appdata/folder_lock.h"
#include "appdata/layout.h"
#include "application/application.h"
#include "base/text.h"
#include "commands.h"
#include "dev_server.h"

namespace corvane::devtools {
namespace {

constexpr uint16_t default_port = 37840;

Result<application::Options> read_options(const Arguments& arguments) {
  application::Options options{
      .data_dir = arguments.option("--data-dir").value_or(appdata::default_data_dir()),
  };
  if (const auto text = arguments.option("--gt7-ports")) {
    const auto ports = split(*text, ',');
    const auto receive = parse_number<uint16_t>(ports.front());
    const auto send = parse_number<uint16_t>(ports.back());
    // For "33740" alone, front and back are the same word and both parse, so the count is checked
    // too.
    if (ports.size() != 2 || !receive || !send) {
      return fail("--gt7-ports needs two ports, as in 33740,33739");
    }
    options.engine.gt7_receive_port = *receive;
    options.engine.gt7_send_port = *send;
  }
  return options;
}

}  // namespace

Status run_bridge(const Arguments& arguments) {
  const auto port = TRY(arguments.number<uint16_t>("--port", default_port));
  const application::Options options = TRY(read_options(arguments));
  const appdata::FolderLock folder = TRY(appdata::FolderLock::take(options.data_dir));
  std::signal(SIGPIPE, SIG_IGN);

  platform::HeadlessPlatform platform;
  DevServer server(platform, assets::embedded_page());
  const uint16_t bound_port = TRY(server.listen(port));
  application::Application application(platform, assets::embedded_page(), options);
  // Destroyed first, as the last local: serving stops before the application goes, and the server
  // goes after both.
  const auto serving = server.serve(application);
  fmt::print("listening on http://127.0.0.1:{}\n", bound_port);
  // Output to a pipe or file is buffered, and a caller that passed port 0 waits for this line.
  std::fflush(stdout);
  platform.run();
  return {};
}

}  // namespace corvane::devtools
