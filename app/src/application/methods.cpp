/*
 * Joins the bridge's method groups with those of the shell's tiers into the one index by which the
 * program finds a request's method.
 */
#include "application/methods.h"

#include <array>

#include "discord_app/discord_methods.h"
#include "native/backup/backup_methods.h"
#include "native/desktop_methods.h"
#include "native/file_access.h"
#include "native/max_methods.h"
#include "native/overlay_window.h"
#include "native/window_methods.h"
#include "overlay/control_methods.h"
#include "remote/request_gate.h"
#include "remote/service.h"
#include "shell/updater.h"

namespace corvane::application {

const bridge::MethodIndex& program_methods() {
  // Holds the groups' addresses, not copies; they can be constants because the groups have static
  // storage. A group missing from both lists is not in the index.
  static constexpr std::array shell_groups{
      &shell::Updater::methods,        &native::backup::BackupMethods::methods,
      &remote::RemoteService::methods, &remote::driver_methods,
      &native::desktop_methods,        &native::MaxMethods::methods,
      &native::FileAccess::methods,    &overlay::control_methods,
      &native::OverlayWindow::methods, &native::window_methods,
      &discord_app::discord_methods,
  };
  // Built on the first call. Threads that arrive together wait for that one build, and later calls
  // get the same object.
  static const bridge::MethodIndex index =
      bridge::MethodIndex::of_or_stop({bridge::bridge_groups(), shell_groups});
  return index;
}

}  // namespace corvane::application
