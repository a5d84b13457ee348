/*
 * Swaps a new AppImage in for the installed one and starts a program in place of the running
 * process. The two steps are separate calls, so a failed installation can be reported while the
 * old program still runs.
 */
#include "updater/install.h"

#include <unistd.h>

#include "base/descriptor.h"

namespace corvane::updater {
namespace {

constexpr int program_mode = 0755;

// Synced before the caller renames it, so that a crash cannot leave the program's name on content
// that never reached the disk.
Status write_synced(const Path& path, std::string_view content) {
  File file = TRY(File::create(path, program_mode));
  TRY(file.write(content));
  return file.sync();
}

}  // namespace

Status install_package(const UpdaterSettings& settings, const Offer& offer,
                       std::string_view package, const Path& appimage) {
  // In the same folder, because a rename cannot cross file systems. "/apps/X.AppImage" gives
  // "/apps/.X.AppImage.update".
  const Path temporary = appimage.parent_path() / ("." + appimage.filename().string() + ".update");
  // The lambda catches the early returns of TRY, so every failure passes through the cleanup
  // below.
  const Status installed = [&]() -> Status {
    TRY(write_synced(temporary, package));
    const std::string written = TRY(read_file(temporary));
    if (const auto checked = check_package(settings, offer, written); !checked) {
      return fail(checked.error().message);
    }
    return rename_file(temporary, appimage);
  }();
  if (!installed) {
    // The result is dropped so that the first error is the one returned.
    std::ignore = remove_file(temporary);
  }
  return installed;
}

Status relaunch(const Path& program, char** argv) {
  // On success nothing after this runs, destructors included, so state worth keeping must be saved
  // before the call. argv must end with a null pointer.
  execv(program.c_str(), argv);
  return fail("could not start {}: {}", program.string(), os_error_text());
}

}  // namespace corvane::updater
