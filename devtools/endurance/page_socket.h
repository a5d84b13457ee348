#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/clock.h"
#include "base/json.h"
#include "base/result.h"

namespace corvane::endurance {

// What the program said of one lap's write: "saving", "saved" or "error".
struct LapNotice {
  std::string session_id;
  std::string lap_id;
  std::string state;
  std::string detail;
};

// The program's WebSocket, held as a page holds it. A thread of its own reads the events and the
// replies; every member may be called from any other thread.
class PageSocket {
 public:
  static Result<std::unique_ptr<PageSocket>> open(uint16_t port);
  ~PageSocket();

  // The reply's result, or its error text. Fails too when no reply comes within the patience.
  Result<json::Value> request(std::string_view method, const json::Value& params,
                              Milliseconds patience = Milliseconds(10'000));

  // The packet id of the newest frame received; 0 before the first.
  int64_t newest_packet_id() const;

  // False when the patience ran out, or the socket closed, before a frame of at least that id came.
  bool await_packet(int64_t packet_id, Milliseconds patience);

  // The persistence notices of laps since the last call, in the order sent.
  std::vector<LapNotice> take_lap_notices();

  // False when the patience ran out, or the socket closed, before `count` notices of the state had
  // come since the socket opened.
  bool await_lap_notices(std::string_view state, size_t count, Milliseconds patience);

  size_t lap_notices_seen(std::string_view state) const;

 private:
  struct Impl;
  explicit PageSocket(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace corvane::endurance
