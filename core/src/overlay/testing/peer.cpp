/*
 * Plays the clients of the overlay server in tests and sets up the server they talk to. Raw peers
 * and WebSocket pages alike start from connect_to, which picks the source address as well as the
 * target. Raw peers then use plain socket calls, while a page hands its connection to a Beast
 * stream whose writes block and whose reads are bounded by running the page's own I/O context.
 * ServedPages supplies fixed files, one answered request and a count of snapshot requests.
 */
#include "overlay/testing/peer.h"

#include <stdexcept>
#include <thread>

#include <arpa/inet.h>
#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket.hpp>
#include <fcntl.h>
#include <fmt/core.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include "base/descriptor.h"

namespace corvane::overlay::testing {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using Tcp = asio::ip::tcp;

// Takes a numeric IPv4 address; host names are not resolved.
sockaddr_in endpoint(const std::string& address, uint16_t port) {
  sockaddr_in result{.sin_family = AF_INET, .sin_port = htons(port)};
  inet_pton(AF_INET, address.c_str(), &result.sin_addr);
  return result;
}

void set_receive_timeout(int fd) {
  const timeval patience{.tv_sec = 2};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
}

Descriptor connect_to(uint16_t port, const Route& route) {
  Descriptor socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  const sockaddr_in from = endpoint(route.from, 0);
  const sockaddr_in to = endpoint(route.to, port);
  // Binding before connecting sets the address that the server sees as the peer's; port 0 leaves
  // the source port to the system.
  if (bind(socket.get(), reinterpret_cast<const sockaddr*>(&from), sizeof from) != 0 ||
      connect(socket.get(), reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0) {
    throw std::runtime_error(os_error_text());
  }
  set_receive_timeout(socket.get());
  return socket;
}

}  // namespace

// Binding to port 0 makes the system choose a port, which getsockname then reads. The probe closes
// on return, so the number is not reserved and another process may take it before the caller does.
uint16_t free_port() {
  const Descriptor probe(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  sockaddr_in address = endpoint("127.0.0.1", 0);
  socklen_t size = sizeof address;
  bind(probe.get(), reinterpret_cast<sockaddr*>(&address), size);
  getsockname(probe.get(), reinterpret_cast<sockaddr*>(&address), &size);
  return ntohs(address.sin_port);
}

std::string exchange(uint16_t port, std::string_view bytes, const Route& route,
                     std::chrono::milliseconds pause) {
  const Descriptor socket = connect_to(port, route);
  // Without a pause everything goes out in one send; with one, each byte is sent alone.
  const size_t piece = pause.count() > 0 ? 1 : bytes.size();
  for (size_t at = 0; at < bytes.size(); at += piece) {
    // MSG_NOSIGNAL keeps a server that closes early from ending the test process with SIGPIPE.
    send(socket.get(), bytes.data() + at, std::min(piece, bytes.size() - at), MSG_NOSIGNAL);
    std::this_thread::sleep_for(pause);
  }
  std::string answer;
  std::array<char, 4096> buffer{};
  while (true) {
    const ssize_t count = recv(socket.get(), buffer.data(), buffer.size(), 0);
    // Zero is the server's close; a negative count is an error or the two-second receive time-out.
    // Either way the caller gets what had arrived by then.
    if (count <= 0) {
      return answer;
    }
    answer.append(buffer.data(), static_cast<size_t>(count));
  }
}

Descriptor open_connection(uint16_t port, std::string_view bytes, const Route& route) {
  Descriptor socket = connect_to(port, route);
  if (!bytes.empty()) {
    send(socket.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
  }
  return socket;
}

bool closed_by_server(const Descriptor& connection, std::chrono::milliseconds within) {
  // The default of zero makes poll look once without waiting. A reset counts too, since poll
  // reports errors and hang-ups unasked.
  pollfd ready{.fd = connection.get(), .events = POLLIN | POLLRDHUP};
  return poll(&ready, 1, static_cast<int>(within.count())) > 0;
}

std::string get(uint16_t port, std::string_view target, std::string_view extra_fields) {
  return testing::exchange(port, fmt::format("GET {} HTTP/1.1\r\nHost: localhost:{}\r\n{}\r\n",
                                             target, port, extra_fields));
}

constexpr size_t max_page_message_bytes = size_t{256} * 1024 * 1024;

// `io` is declared before `stream`, which is built on it and must be destroyed first.
struct Page::Impl {
  asio::io_context io;
  websocket::stream<Tcp::socket> stream{io};
  beast::flat_buffer buffer;

  // Gives up after two seconds.
  beast::error_code read();
};

Page::Page(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because the unique_ptr can delete Impl only where that type is complete.
Page::~Page() = default;

std::unique_ptr<Page> Page::open(uint16_t port, std::string_view origin, const Route& route,
                                 std::string_view target, std::string_view extra_fields) {
  auto impl = std::make_unique<Impl>();
  Descriptor socket = connect_to(port, route);
  // The stream owns a duplicate, as `socket` closes its own descriptor when this function returns.
  impl->stream.next_layer().assign(Tcp::v4(), fcntl(socket.get(), F_DUPFD_CLOEXEC, 0));
  // A browser takes a message of any length, where the WebSocket library's reads stop at 16 MiB
  // by default: the list of a history of 1,000,000 laps is twice that.
  impl->stream.read_message_max(max_page_message_bytes);
  // The decorator runs while the handshake request is built, so it must be set before handshake().
  // Here `extra_fields` is the value of a single Cookie field, not whole header lines as in get().
  impl->stream.set_option(websocket::stream_base::decorator(
      [origin = std::string(origin),
       extra = std::string(extra_fields)](websocket::request_type& request) {
        request.set(beast::http::field::origin, origin);
        if (!extra.empty()) {
          request.set(beast::http::field::cookie, extra);
        }
      }));
  beast::error_code error;
  // A page on loopback names the host "localhost", as get() does; on another route the Host is the
  // address connected to.
  const std::string host =
      fmt::format("{}:{}", route.to == "127.0.0.1" ? "localhost" : route.to, port);
  impl->stream.handshake(host, target, error);
  if (error) {
    return nullptr;
  }
  // make_unique cannot reach the private constructor.
  return std::unique_ptr<Page>(new Page(std::move(impl)));
}

// Throws when the write fails. The text mode is set each time because the stream keeps the mode
// that send_binary leaves behind.
void Page::send(std::string_view text) {
  impl_->stream.text(true);
  impl_->stream.write(asio::buffer(text));
}

bool Page::send_unless_closed(std::string_view text) {
  impl_->stream.text(true);
  beast::error_code error;
  impl_->stream.write(asio::buffer(text), error);
  return !error;
}

void Page::send_binary(std::string_view bytes) {
  impl_->stream.binary(true);
  impl_->stream.write(asio::buffer(bytes));
}

// Writes to the socket beneath the stream, so nothing is framed or masked; the caller supplies
// complete frame bytes.
void Page::send_raw(std::string_view bytes) {
  asio::write(impl_->stream.next_layer(), asio::buffer(bytes));
}

void Page::send_slowly(std::string_view text, std::chrono::milliseconds pause) {
  // The first byte marks a final text frame; the second joins the mask bit to the length, which
  // fits there only up to 125. For "hello" the bytes are 0x81, 0x85, the four mask bytes and five
  // masked letters, so eleven separate sends.
  std::string frame = {char(0x81), char(0x80 | text.size())};
  const std::array<char, 4> mask = {1, 2, 3, 4};
  frame.append(mask.data(), mask.size());
  for (size_t i = 0; i < text.size(); ++i) {
    frame += static_cast<char>(text[i] ^ mask[i % 4]);
  }
  const int fd = impl_->stream.next_layer().native_handle();
  for (const char byte : frame) {
    ::send(fd, &byte, 1, MSG_NOSIGNAL);
    std::this_thread::sleep_for(pause);
  }
}

beast::error_code Page::Impl::read() {
  // async_read appends to the buffer, so the previous message has to go first.
  buffer.clear();
  bool done = false;
  beast::error_code failure = asio::error::timed_out;
  stream.async_read(buffer, [&](beast::error_code error, size_t) {
    failure = error;
    done = true;
  });
  io.restart();
  // Returns as soon as the read completes, because the context then has no work left.
  io.run_for(std::chrono::seconds(2));
  if (!done) {
    beast::error_code ignored;
    // The pending handler refers to this call's locals, so it is cancelled and run to its end
    // before they go out of scope.
    stream.next_layer().cancel(ignored);
    io.restart();
    io.run();
    return asio::error::timed_out;
  }
  return failure;
}

std::optional<std::string> Page::receive() {
  if (impl_->read()) {
    return std::nullopt;
  }
  return beast::buffers_to_string(impl_->buffer.data());
}

bool Page::closed_without_code() {
  beast::error_code error;
  // Skips messages still on their way until a read fails. Two seconds of silence also end the
  // loop, and then the answer is false, as it is for a connection dropped without a Close frame.
  while (!error) {
    error = impl_->read();
  }
  return error == websocket::error::closed &&
         impl_->stream.reason().code == websocket::close_code::none;
}

// With little room on this side, the server's writes stall after far fewer unread bytes.
void Page::shrink_receive_buffer() {
  const int size = 4096;
  setsockopt(impl_->stream.next_layer().native_handle(), SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
}

ServedPages::ServedPages()
    : server(OverlayServer::create(
          [](std::string_view path) -> std::optional<Asset> {
            // Paths come without a leading slash, and a request for "/" is expected to load this
            // one.
            if (path == "index.html") {
              return Asset{"text/html", std::string(index_page)};
            }
            if (path == "app.js") {
              return Asset{"text/javascript", "run()"};
            }
            // The font's bytes include a zero, so the string is made from the view, which carries
            // its length of 7.
            if (path == "font.woff2") {
              return Asset{"application/font-woff", std::string(font_file)};
            }
            return std::nullopt;
          },
          [](std::string_view method, const json::Value&) -> bridge::MethodOutcome {
            if (method == "games") {
              return bridge::reply(json::Array{"gt7"});
            }
            return bridge::pass;
          },
          [this] { ++snapshots; }, clock)) {}

ServedPages::~ServedPages() {
  // Dropping the pointer would not end a running server, because its accept thread and connections
  // hold it as well.
  server->stop();
}

}  // namespace corvane::overlay::testing
