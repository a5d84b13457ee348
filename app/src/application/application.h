#pragma once

#include <mutex>
#include <optional>
#include <string>

#include "assets/asset_table.h"
#include "base/build_settings.h"
#include "bridge/method.h"
#include "bridge/page_channel.h"
#include "discord/bot_session.h"
#include "discord_app/discord_methods.h"
#include "engine/engine.h"
#include "engine/frame_slot.h"
#include "native/backup/backup_methods.h"
#include "native/file_access.h"
#include "native/max_methods.h"
#include "native/overlay_window.h"
#include "overlay/server.h"
#include "remote/service.h"
#include "shell/frame_emitter.h"
#include "shell/shell.h"
#include "storage/restore_report.h"

namespace corvane::application {

struct Options {
  Path data_dir;
  // Its `data_dir` is filled in.
  engine::EngineConfig engine;
  shell::Timeouts timeouts;
  // Where backups are staged; the user's cache folder when empty.
  Path cache_dir;
  // The speech recogniser's libraries; found beside the program when empty.
  Path speech_library_dir;
  // Where max_prepare fetches the speech model from.
  std::string speech_model_url = std::string(build::speech_model_url);
  // Opens the endpoints of the engineer link; the peer link over QUIC when empty. Tests hand in
  // one in memory.
  remote::EndpointFactory peer_endpoints;
  // The engineer link's relay, "host:port"; the peer link's default when empty.
  std::string relay;
  // The engineer link's time limits.
  remote::Timing remote_timing;
  // Where updates come from; those of the build and the environment when none.
  std::optional<updater::UpdaterSettings> updates;
  // How the Discord bot reaches Discord; the transport beside the program when empty.
  discord_bot::BotSetup discord;
  // Where the bot's token is kept; the desktop's secret store when empty.
  std::function<std::unique_ptr<discord_app::TokenStore>()> discord_tokens;
};

// The whole program, on whichever platform it is given: it starts the services in their order,
// joins them to each other, and answers the commands of the pages. Create it on the main thread,
// run the platform's event loop, then destroy it, which stops the services in their order.
class Application : private bridge::PageChannel {
 public:
  // The platform and the assets must outlive it.
  Application(platform::Platform& platform, const assets::AssetTable& assets, Options options);
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;
  ~Application() override;

  // A command of a page. It never waits, and any thread may call it.
  void handle_invoke(platform::Invocation call);

  // Refuses, with an error that names it, a row of `methods` that the road of a request does not
  // take to its answer: one of a host that does not answer its tier, or of no host at all, and one
  // that the index its road looks in lacks (the bridge's for the data rows, the updater's, the
  // link's for its own rows and for every row forwarded to a driver). The program's own rows are
  // checked so when it starts.
  Status check_roads(const bridge::MethodIndex& methods);

  shell::Shell& shell() { return shell_; }
  remote::RemoteService& remote() { return *remote_; }

  // An installed update asked for the program to start again, once it has left its event loop.
  bool restart_requested() const { return restart_requested_; }

 private:
  struct Request {
    std::string window;
    std::string method;
    json::Value params;
  };

  void close_requested(const std::string& label);

  // In commands.cpp.
  void subscribe(const std::string& window, platform::EventChannel channel);
  void schedule_request(platform::Invocation call);

  // Settles a request: at once, or later on a thread of the engineer link.
  using Respond = std::function<void(bridge::Reply reply)>;

  // In routing.cpp. The tiers, in the order in which they are asked. Nothing when the answer
  // goes to `later`: a request sent on to the followed driver's app, which waits for its reply on
  // no thread of this app.
  std::optional<bridge::Reply> handle_request(const Request& request, const Respond& later);
  std::optional<bridge::Reply> handle_row(const bridge::MethodRow& row, const Request& request,
                                          const Respond& later);
  bridge::Reply handle_backup(const bridge::MethodRow& row, const Request& request);
  Result<remote::WritePermit> check_request_gate();
  // The desktop's hosts, each answering the rows of its own kind, in the order asked.
  auto desktop_hosts();
  bridge::Reply handle_desktop(const bridge::MethodRow& row, const Request& request);
  bridge::Reply handle_data(const bridge::MethodRow& row, const Request& request);
  void frame_drawn() override;
  void flushed(std::string_view window, uint64_t request_id, bool saved) override;
  // After a save, the other windows load again what it changed: `synced` is the event for
  // them, nothing for a method that saves nothing.
  void tell_other_windows(const std::string& window, const std::optional<std::string>& synced,
                          const bridge::Reply& reply);

  // In update_preparation.cpp.
  shell::UpdateHost update_host();
  shell::ApplyOutcome find_update_blocker();
  shell::ApplyOutcome prepare_update();
  // Sharing with engineers or following a driver.
  bool linked() const;
  void stop_services();
  void restart_for_update();

  const assets::AssetTable& assets_;
  // A restore that an earlier run was cut short in, as the start finished it: told to the main
  // window when it first listens. Before the shell, whose folder is prepared with it.
  std::mutex cut_short_restore_mutex_;
  std::optional<storage::RestoreReport> cut_short_restore_;
  shell::Shell shell_;
  // Opened before the services below are built, so that its page process starts and asks for the
  // page while they do: the page's requests wait only for the main loop, which runs after them.
  // Not for use once the window has closed.
  platform::Window* const main_window_;
  native::OverlayWindow overlay_window_;
  engine::FrameSlot frames_;
  // Before the engine, whose output it carries to the engineers.
  const std::unique_ptr<remote::RemoteService> remote_;
  native::FileAccess files_;
  native::backup::BackupMethods backups_;
  const std::shared_ptr<overlay::OverlayServer> overlay_;
  native::MaxMethods max_;
  const std::shared_ptr<discord_app::DiscordState> discord_;
  engine::EngineHandle engine_;
  shell::FrameEmitter frame_emitter_;
  // A single thread, so that a page's commands reach the engine in the order sent.
  WorkerPool engine_requests_;
  std::atomic<bool> restart_requested_ = false;
};

}  // namespace corvane::application
