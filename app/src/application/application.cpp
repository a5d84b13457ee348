#include "application/application.h"

#include <tuple>

#include "appdata/layout.h"
#include "application/event_fan_out.h"
#include "backup/restore/leftovers.h"
#include "logging/log.h"
#include "logging/log_file.h"
#include "shell/close_handshake.h"
#include "storage/ranking_consent.h"
#include "storage/store.h"

namespace corvane::application {
namespace {

constexpr logging::Target logger("corvane_app_lib");

// No lap is queued for a ranking until the page has heard from the online service again.
Status pause_ranking_capture(const Path& data_dir) {
  storage::Store store = TRY(storage::open_in_data_dir(data_dir));
  TRY(storage::ranking_disable_all(store));
  return {};
}

// The program runs without its folder, log or store if it must: each use reports its own failure.
Path prepare_data_dir(const Path& folder) {
  Path data_dir = appdata::ensure_dir(folder);
  std::ignore = logging::init(data_dir / appdata::logs_folder);
  backup::remove_restore_leftovers(data_dir);
  if (const Status paused = pause_ranking_capture(data_dir); !paused) {
    logger.warn("Could not pause offline lap ranking capture at startup: {}", paused.error());
  }
  return data_dir;
}

engine::EngineConfig engine_config(Options options) {
  options.engine.data_dir = std::move(options.data_dir);
  return std::move(options.engine);
}

platform::WindowOptions main_window() {
  return {
      .label = std::string(shell::main_label),
      .title = "Corvane",
      .size = {1440, 900},
      .min_size = {960, 600},
  };
}

}  // namespace

Application::Application(platform::Platform& platform, const assets::AssetTable& assets,
                         Options options)
    : assets_(assets),
      shell_(prepare_data_dir(options.data_dir), platform,
             {.invoke = [this](platform::Invocation call) { handle_invoke(std::move(call)); },
              .close_requested = [this](const auto& label) { request_close(shell_, label); }},
             options.timeouts),
      files_(platform, shell_.data_dir),
      backups_(shell_,
               options.cache_dir.empty() ? native::backup::default_cache_dir() : options.cache_dir),
      engine_(engine::spawn_engine_thread(
          engine_config(options), std::make_shared<EventFanOut>(shell_.subscribers, frames_))),
      frame_emitter_(frames_, shell_.frame_gate, shell_.subscribers),
      engine_requests_("corvane-command", 1) {
  shell_.engine = engine_.commands();
  shell_.windows.create(main_window()).value()->present();
}

Application::~Application() {
  shell_.windows.destroy_all();
  engine_.shutdown();
  // Requests that are still running use the members.
  engine_requests_.stop();
  shell_.workers.stop();
}

}  // namespace corvane::application
