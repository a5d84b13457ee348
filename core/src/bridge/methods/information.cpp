/*
 * Answers a page's questions about the app and the machine it runs on, and takes log lines from
 * the page. The handlers keep no state: they gather values from the build, the catalogs, the log
 * folder, the network interfaces or the store and turn them into a reply. Their rows are local, so
 * while following a driver they still describe this machine and not the driver's.
 */
#include <string>
#include <vector>

#include "appdata/layout.h"
#include "base/build_settings.h"
#include "bridge/app_info.h"
#include "bridge/method.h"
#include "cars/cars.h"
#include "games/catalog.h"
#include "logging/log.h"
#include "logging/log_file.h"
#include "normalized/channels.h"
#include "protocol/packet_variant.h"
#include "source/interfaces.h"
#include "storage/sessions.h"

namespace corvane::bridge {
namespace {

constexpr size_t max_log_message_chars = 2000;
constexpr size_t max_diagnostic_log_bytes = size_t{2} * 1024 * 1024;
constexpr std::string_view car_database_version = "gt7info-2026-09";

// A level that is neither "error" nor "warn", such as "debug" or an empty text, is logged as info,
// so a message is not lost over its level.
logging::Level level_named(std::string_view name) {
  if (name == "error") {
    return logging::Level::error;
  }
  return name == "warn" ? logging::Level::warning : logging::Level::info;
}

// The message is cut to 2000 characters, so one request cannot fill the log with a single line.
Reply log_for_page(const Call& call) {
  const std::string message = string_param(call.params, "message");
  logging::write(level_named(string_param(call.params, "level")), "gt7::ui",
                 first_chars(message, max_log_message_chars));
  return null_reply();
}

Reply game_catalog(const Call&) {
  // The games that publish telemetry in shared memory do so on Windows only.
  return json::object("games", games::catalog(), "sharedMemory", false);
}

Reply registry(const Call&) {
  return json::object("channels", normalized::channels());
}

Reply app_info(const Call& call) {
  AppInfo info{
      .app_version = build::version,
      .car_database_version = car_database_version,
      .car_count = cars::car_count(),
      .channel_count = normalized::channel_count,
      .data_dir = call.data_dir,
      .platform = "linux",
  };
  // The format's letter is a single char; std::string(1, letter) makes a text of length one from
  // it.
  for (const protocol::PacketFormat& format : protocol::packet_formats) {
    info.protocol_support.push_back({.packet = std::string(1, format.letter), .size = format.size});
  }
  return reply(info);
}

Reply storage_info(const Call& call) {
  StorageInfo info{.data_dir = call.data_dir};
  // A store that cannot be opened is no error here: the reply still carries the data directory. If
  // just the count fails, it is given as 0.
  if (auto store = call.open_store()) {
    info.recordings_bytes = storage::recordings_bytes(**store);
    info.sessions = storage::count_sessions(**store).value_or(0);
  }
  return reply(info);
}

Reply diagnostic_log(const Call& call) {
  return reply(
      logging::read_diagnostic_log(call.data_dir / appdata::logs_folder, max_diagnostic_log_bytes));
}

Reply local_addresses(const Call&) {
  std::vector<std::string> addresses;
  for (const source::LocalInterface& interface : source::local_interfaces()) {
    addresses.push_back(interface.address.text());
  }
  return reply(addresses);
}

using enum WhileFollowing;
using enum ForOverlay;
using enum DriverData;

constexpr auto methods = std::to_array<Method>({
    {"log", log_for_page, local, ignored, reads},
    {"games", game_catalog, local, read, reads},
    {"registry", registry, local, read, reads},
    {"app_info", app_info, local, read, reads},
    {"storage_info", storage_info, local, denied, reads},
    {"diagnostic_log", diagnostic_log, local, denied, reads},
    {"local_addresses", local_addresses, local, denied, reads},
});

}  // namespace

constinit const MethodGroup information_methods = methods;

}  // namespace corvane::bridge
