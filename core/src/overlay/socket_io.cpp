/*
 * Gives a connection thread blocking steps with deadlines, built from asynchronous Asio
 * operations. An operation sets a flag in its handler, and run_until runs the thread's own context
 * until that flag is set or time is up. The two closing functions use this to send a last answer
 * and then close the socket.
 */
#include "overlay/socket_io.h"

#include <array>

#include <boost/asio/write.hpp>
#include <fcntl.h>

namespace corvane::overlay {
namespace {

namespace beast = boost::beast;

constexpr Milliseconds drain_patience{1000};
constexpr size_t drain_limit = 65536;

}  // namespace

// The socket receives a duplicate, because `descriptor` still closes the original when it goes out
// of scope.
bool adopt(Tcp::socket& socket, Descriptor descriptor) {
  beast::error_code error;
  socket.assign(Tcp::v4(), fcntl(descriptor.get(), F_DUPFD_CLOEXEC, 0), error);
  return !error;
}

bool run_until(asio::io_context& io, const bool& done, Instant deadline) {
  while (!done) {
    // A context that has run out of work stays stopped and would run nothing more without this.
    io.restart();
    // Zero means that no handler ran. With no operation pending the context is stopped, and the
    // wait ends at once instead of lasting until the deadline.
    if (io.run_one_until(deadline) == 0 && (io.stopped() || SteadyClock::now() >= deadline)) {
      return done;
    }
  }
  return true;
}

namespace {

// False when the peer did not take the bytes in time.
bool write_all(asio::io_context& io, Tcp::socket& socket, std::string_view bytes) {
  bool written = false;
  beast::error_code write_error;
  asio::async_write(socket, asio::buffer(bytes), [&](beast::error_code error, size_t) {
    write_error = error;
    written = true;
  });
  return run_until(io, written, SteadyClock::now() + send_patience) && !write_error;
}

void drain(asio::io_context& io, Tcp::socket& socket) {
  // One deadline covers all the reads together, so a peer that trickles bytes cannot prolong the
  // drain.
  const Instant deadline = SteadyClock::now() + drain_patience;
  std::array<char, 4096> sink{};
  for (size_t drained = 0; drained < drain_limit;) {
    bool read = false;
    beast::error_code read_error;
    size_t count = 0;
    socket.async_read_some(asio::buffer(sink), [&](beast::error_code error, size_t size) {
      read_error = error;
      count = size;
      read = true;
    });
    if (!run_until(io, read, deadline) || read_error) {
      break;
    }
    drained += count;
  }
}

void close(asio::io_context& io, Tcp::socket& socket) {
  beast::error_code ignored;
  socket.close(ignored);
  io.restart();
  io.run();
}

}  // namespace

void answer_and_close(asio::io_context& io, Tcp::socket& socket, std::string_view bytes) {
  if (write_all(io, socket, bytes)) {
    beast::error_code ignored;
    // Ending the sending side first shows the peer that the answer is complete; once it closes in
    // turn, the drain meets the end of the stream and finishes early.
    socket.shutdown(Tcp::socket::shutdown_send, ignored);
    drain(io, socket);
  }
  close(io, socket);
}

void refuse_and_close(asio::io_context& io, Tcp::socket& socket, std::string_view bytes) {
  if (write_all(io, socket, bytes)) {
    beast::error_code ignored;
    socket.shutdown(Tcp::socket::shutdown_send, ignored);
  }
  close(io, socket);
}

}  // namespace corvane::overlay
