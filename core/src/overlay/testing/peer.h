#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/descriptor.h"
#include "base/testing/stepped_clock.h"
#include "overlay/server.h"

namespace corvane::overlay::testing {

// A port that was free a moment ago, away from the default one.
uint16_t free_port();

// Where a test peer connects from and to.
struct Route {
  std::string from = "127.0.0.1";
  std::string to = "127.0.0.1";
};

// Sends the bytes, `pause` after each one when it is not zero, and reads until the server closes.
std::string exchange(uint16_t port, std::string_view bytes, const Route& route = {},
                     std::chrono::milliseconds pause = {});

// A connection that sends the bytes and then nothing more, and stays open until it goes.
Descriptor open_connection(uint16_t port, std::string_view bytes = {}, const Route& route = {});
// Whether the server has ended the connection, now or within `within`; it reads nothing that was
// sent.
bool closed_by_server(const Descriptor& connection, std::chrono::milliseconds within = {});

// A GET with the Host that a browser on this computer sends.
std::string get(uint16_t port, std::string_view target, std::string_view extra_fields = "");

// A page's WebSocket. Its reads give up after two seconds.
class Page {
 public:
  // Nothing when the handshake fails.
  static std::unique_ptr<Page> open(uint16_t port, std::string_view origin, const Route& route = {},
                                    std::string_view target = "/ws",
                                    std::string_view extra_fields = "");
  ~Page();

  void send(std::string_view text);
  // As `send`, for a message that the server may refuse while it arrives: false when the server
  // closed the socket before the whole message was written.
  bool send_unless_closed(std::string_view text);
  void send_binary(std::string_view bytes);
  // Bytes as they stand, for frames that the WebSocket library would not write.
  void send_raw(std::string_view bytes);
  // Bytes of a masked text frame, each written alone with a pause after it.
  void send_slowly(std::string_view text, std::chrono::milliseconds pause);
  // Nothing when the server closed the socket or sent nothing in time.
  std::optional<std::string> receive();
  // True when the server sent a Close frame without a status code.
  bool closed_without_code();
  // A small receive buffer, for a page that stops reading.
  void shrink_receive_buffer();

 private:
  struct Impl;
  explicit Page(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// A server with three files, index.html, app.js and font.woff2, and a request handler that answers
// `games`.
// Its clock runs with the real one, and moves on by what the test asks besides.
struct ServedPages {
  ServedPages();
  ~ServedPages();

  void move_clock_on(Milliseconds by) { clock->move_on(by); }

  const std::shared_ptr<corvane::testing::SteppedClock> clock =
      std::make_shared<corvane::testing::SteppedClock>();
  std::shared_ptr<OverlayServer> server;
  std::atomic<int> snapshots = 0;
};

inline constexpr std::string_view index_page = "<!doctype html><p>index</p>";
// Its type is too long to sit inside a std::string.
inline constexpr std::string_view font_file{"wOF2\0\1\xff", 7};

}  // namespace corvane::overlay::testing
