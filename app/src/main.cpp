#include <csignal>
#include <cstdio>
#include <tuple>

#include "appdata/folder_lock.h"
#include "appdata/layout.h"
#include "application/application.h"
#include "assets/security_policy.h"
#include "base/build_settings.h"
#include "base/embedded.h"
#include "logging/log.h"
#include "platform/gtk/gtk_platform.h"
#include "platform/gtk/notifications.h"
#include "updater/install.h"

namespace corvane {

CORVANE_EMBEDDED(icon_32)
CORVANE_EMBEDDED(icon_128)

namespace {

// What the program knows of itself before any window exists: the page and its policy. Both are
// compiled in, so a failure here means a damaged program, told apart by its exit status.
constexpr int damaged_program_status = 101;

struct Configuration {
  const assets::AssetTable* page = nullptr;
  std::string content_security_policy;
};

Configuration build_configuration() {
  const assets::AssetTable& page = assets::embedded_page();
  const auto policy = build::development_server.empty() ? assets::PolicyKind::production
                                                        : assets::PolicyKind::development;
  return {&page, assets::content_security_policy(page, policy)};
}

// A second program on one data folder writes nothing to it, and says so.
constexpr int folder_in_use_status = 2;

void tell_folder_in_use(const std::string& text) {
  fmt::print(stderr, "{}\n", text);
  // Said on the desktop too: a program started from there has no terminal to show it.
  std::ignore = platform::gtk::send_notification("Corvane", text);
}

// Whether an installed update wants the program started again.
Result<bool> run(const Configuration& configuration, const Path& data_dir, bool automation) {
  const auto platform = TRY(platform::create_gtk_platform({
      .assets = *configuration.page,
      .content_security_policy = configuration.content_security_policy,
      .development_server = std::string(build::development_server),
      .webview_dir = data_dir / "webview",
      .icons = {icon_32(), icon_128()},
      .automation = automation,
  }));
  const application::Application application(*platform, *configuration.page,
                                             {.data_dir = data_dir});
  platform->run();
  return application.restart_requested();
}

}  // namespace
}  // namespace corvane

int main(int argc, char** argv) {
  std::signal(SIGPIPE, SIG_IGN);
  corvane::Configuration configuration;
  try {
    configuration = corvane::build_configuration();
  } catch (const std::exception& error) {
    fmt::print(stderr, "the generated shell context failed during creation: {}\n", error.what());
    return corvane::damaged_program_status;
  }
  // Held until the program ends or starts its update, whose exec closes it.
  const corvane::Path data_dir = corvane::appdata::default_data_dir();
  const auto folder = corvane::appdata::FolderLock::take(data_dir);
  if (!folder) {
    corvane::tell_folder_in_use(folder.error());
    return corvane::folder_in_use_status;
  }
  corvane::Result<bool> status;
  try {
    status = corvane::run(configuration, data_dir,
                          argc > 1 && std::string_view(argv[1]) == "--automation");
  } catch (const std::exception& error) {
    status = corvane::fail(error.what());
  }
  if (status && *status) {
    // The services have stopped and the windows are gone: the installed program takes over.
    const auto settings = corvane::updater::build_updater_settings();
    status = corvane::updater::relaunch(settings.appimage.value_or("/proc/self/exe"), argv).map([] {
      return false;
    });
  }
  if (!status) {
    // Told in the log as well once it is open (a refused thread, say): a program started from the
    // desktop has no terminal to show it.
    corvane::logging::Target("corvane_app_lib")
        .error("error while building Corvane: {}", status.error());
    fmt::print(stderr, "error while building Corvane: {}\n", status.error());
  }
  return status ? 0 : 1;
}
