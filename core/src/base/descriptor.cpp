/*
 * Closes an owned descriptor, where a negative number means none, and words system errors,
 * including numbers without a description.
 */
#include "base/descriptor.h"

#include <cstring>

#include <fmt/core.h>
#include <unistd.h>

namespace corvane {

Descriptor::~Descriptor() {
  if (fd_ >= 0) {
    ::close(fd_);
  }
}

std::string os_error_text(int error) {
  const char* const description = ::strerrordesc_np(error);
  return fmt::format("{} (os error {})", description ? description : "Unknown error", error);
}

}  // namespace corvane
