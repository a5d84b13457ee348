/*
 * Lowers the process's file size limit and restores both limit and signal handler on destruction.
 */
#include "base/testing/file_size_limit.h"

namespace corvane::testing {

FileSizeLimit::FileSizeLimit(uint64_t bytes) {
  getrlimit(RLIMIT_FSIZE, &usual_);
  handler_ = std::signal(SIGXFSZ, SIG_IGN);
  // Keeping the hard limit lets the destructor raise the soft one again.
  const rlimit limited{bytes, usual_.rlim_max};
  setrlimit(RLIMIT_FSIZE, &limited);
}

FileSizeLimit::~FileSizeLimit() {
  setrlimit(RLIMIT_FSIZE, &usual_);
  std::signal(SIGXFSZ, handler_);
}

}  // namespace corvane::testing
