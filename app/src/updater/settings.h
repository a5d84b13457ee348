#pragma once

#include <functional>
#include <optional>
#include <string>

#include "base/clock.h"
#include "base/file.h"

namespace corvane::updater {

// Where updates come from and what they must be. An empty server or key means that this build has
// no update service: nothing is ever requested.
struct UpdaterSettings {
  // The running version.
  std::string version;
  // The AppImage that runs, which an update replaces; none when the program was started otherwise.
  std::optional<Path> appimage;
  // Origin of the update server, which serves both the offers and the packages.
  std::string server;
  // The minisign public key, as "base/build_settings.h" holds it.
  std::string public_key;
  std::string target = "linux";
  std::string arch = "x86_64";
  Milliseconds check_timeout{10'000};
  Milliseconds download_timeout{900'000};
  Milliseconds progress_every{100};
  std::function<Instant()> now = [] { return SteadyClock::now(); };
};

// The settings of this build and of the environment it was started in.
UpdaterSettings build_updater_settings();

}  // namespace corvane::updater
