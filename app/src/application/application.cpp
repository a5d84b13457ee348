#include "application/application.h"

#include <cstdlib>
#include <tuple>

#include "appdata/layout.h"
#include "application/event_fan_out.h"
#include "backup/restore/leftovers.h"
#include "bridge/dispatch.h"
#include "logging/log.h"
#include "logging/log_file.h"
#include "overlay/server.h"
#include "peer/peer.h"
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

std::shared_ptr<max::Ears> create_ears(const Path& data_dir, const Path& library_dir) {
  return std::make_shared<max::Ears>(
      data_dir / appdata::models_folder,
      library_dir.empty() ? native::speech_library_folder(native::program_folder()) : library_dir);
}

platform::WindowOptions main_window() {
  return {
      .label = std::string(shell::main_label),
      .title = "Corvane",
      .size = {1440, 900},
      .min_size = {960, 600},
  };
}

// Overlay pages read the interface's files and a few data methods, and never steer the engine.
std::shared_ptr<overlay::OverlayServer> create_overlay_server(const assets::AssetTable& assets,
                                                              const Path& data_dir) {
  return overlay::OverlayServer::create(
      [&assets](std::string_view path) -> std::optional<overlay::Asset> {
        auto asset = assets.resolve_asset(path);
        if (!asset) {
          return std::nullopt;
        }
        return overlay::Asset{std::string(asset->content_type), std::string(as_text(asset->bytes))};
      },
      [data_dir](std::string_view method, const json::Value& params) {
        return bridge::dispatch(method, params, data_dir, [](engine::Command) {});
      });
}

std::unique_ptr<remote::RemoteService> create_remote_service(shell::Shell& shell,
                                                             engine::FrameSlot& frames,
                                                             Options& options) {
  return std::make_unique<remote::RemoteService>(remote::ServiceOptions{
      .data_dir = shell.data_dir,
      .sink = [&shell](std::string_view event) { shell.subscribers.broadcast(event); },
      .frames = &frames,
      .gate = &shell.data_gate,
      .endpoints = options.peer_endpoints ? std::move(options.peer_endpoints)
                                          : remote::EndpointFactory(&peer::Endpoint::open),
      .relay = options.relay.empty() ? peer::default_relay() : std::move(options.relay),
      .timing = std::move(options.remote_timing),
  });
}

}  // namespace

Application::Application(platform::Platform& platform, const assets::AssetTable& assets,
                         Options options)
    : assets_(assets),
      shell_(prepare_data_dir(options.data_dir), platform,
             {.invoke = [this](platform::Invocation call) { handle_invoke(std::move(call)); },
              .close_requested = [this](const auto& label) { close_requested(label); }},
             options.timeouts, options.updates.value_or(updater::build_updater_settings())),
      overlay_window_(shell_),
      remote_(create_remote_service(shell_, frames_, options)),
      files_(platform, shell_.data_dir),
      backups_(shell_,
               options.cache_dir.empty() ? native::backup::default_cache_dir() : options.cache_dir),
      overlay_(create_overlay_server(assets, shell_.data_dir)),
      max_(shell_, create_ears(shell_.data_dir, options.speech_library_dir),
           std::move(options.speech_model_url)),
      engine_(engine::spawn_engine_thread(
          engine_config(options),
          std::make_shared<EventFanOut>(shell_.subscribers, frames_, *overlay_, *remote_))),
      frame_emitter_(frames_, shell_.frame_gate, shell_.subscribers,
                     [this](const std::string& frame) {
                       if (overlay_->client_count() == 0) {
                         return false;
                       }
                       overlay_->broadcast(frame, true);
                       return true;
                     }),
      engine_requests_("corvane-command", 1) {
  shell_.engine = engine_.commands();
  platform.set_shortcut_handler([this](const platform::Shortcut& shortcut, bool pressed) {
    overlay_window_.on_shortcut(shortcut, pressed);
  });
  shell_.following = &remote_->following_flag();
  remote_->set_command_sender(shell_.engine);
  shell_.updater.set_host(update_host());
  overlay_->set_engine_sender([engine = shell_.engine] { engine.send(engine::RequestSnapshot{}); });
  shell_.windows.create(main_window()).value()->present();
}

// The game overlay has no frame to close it by; a desktop that closes it anyway only hides it.
void Application::close_requested(const std::string& label) {
  if (label == native::OverlayWindow::label) {
    overlay_window_.set_shown(false);
  } else {
    request_close(shell_, label);
  }
}

Application::~Application() {
  overlay_->stop();
  remote_->stop_sharing();
  remote_->disconnect();
  shell_.windows.destroy_all();
  engine_.shutdown();
  shell_.updater.wait_for_apply();
  // Requests that are still running use the members.
  engine_requests_.stop();
  shell_.workers.stop();
}

}  // namespace corvane::application
