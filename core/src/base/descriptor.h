#pragma once

#include <cerrno>
#include <string>
#include <utility>

namespace corvane {

// The owner of a file descriptor. Open every descriptor close-on-exec.
class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Descriptor& operator=(Descriptor other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  ~Descriptor();

  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// The system's text for an error number, in English whatever the locale:
// "No such file or directory (os error 2)".
std::string os_error_text(int error = errno);

}  // namespace corvane
