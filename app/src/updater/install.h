#pragma once

#include <string_view>

#include "base/file.h"
#include "updater/update_server.h"

namespace corvane::updater {

// Puts the package in the AppImage's place. It is written beside it first, read back and checked
// against the signature once more, and only then renamed over the old program; a failure at any
// step leaves the old program as it was. Fails with the text that the user is shown.
Status install_package(const UpdaterSettings& settings, const Offer& offer,
                       std::string_view package, const Path& appimage);

// Replaces this process with the program at `path`, with the same arguments. Returns only when
// that fails.
Status relaunch(const Path& program, char** argv);

}  // namespace corvane::updater
