/*
 * Looks for a render node by file name alone, and answers false without reading the folder when
 * software drawing is forced.
 */
#include "platform/graphics.h"

#include <filesystem>
#include <system_error>

namespace corvane::platform {

bool has_graphics_card(const Path& devices, bool software_forced) {
  if (software_forced) {
    return false;
  }
  std::error_code error;
  // With the error code, a missing or unreadable folder ends the loop instead of throwing.
  for (std::filesystem::directory_iterator entry(devices, error), end; !error && entry != end;
       entry.increment(error)) {
    if (entry->path().filename().string().starts_with("renderD")) {
      return true;
    }
  }
  return false;
}

}  // namespace corvane::platform
