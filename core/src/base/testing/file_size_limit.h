#pragma once

#include <csignal>
#include <cstdint>

#include <sys/resource.h>

namespace corvane::testing {

// While it lives, no file of this process grows past `bytes`, as though the disk were full: a
// write beyond fails with "File too large" instead of raising SIGXFSZ.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(uint64_t bytes);
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  ~FileSizeLimit();

 private:
  rlimit usual_{};
  void (*handler_)(int) = SIG_DFL;
};

}  // namespace corvane::testing
