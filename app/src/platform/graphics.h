#pragma once

#include "base/file.h"

namespace corvane::platform {

// Whether the machine offers a graphics card to draw with: a render node ("renderD128") in the
// folder of the kernel's drawing devices (/dev/dri). Without one, Mesa draws in software, and
// `software_forced` (LIBGL_ALWAYS_SOFTWARE) asks for that too.
bool has_graphics_card(const Path& devices, bool software_forced);

}  // namespace corvane::platform
