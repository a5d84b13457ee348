#pragma once

#include <cstdint>
#include <vector>

#include "base/bytes.h"
#include "games/demo/game_demo.h"
#include "games/f1/layout.h"

namespace corvane::games {

// The F1 demo as the datagrams that the game would send, to drive the live source without the game.
// The circuit is one that the game has no id for.
class F1Stream {
 public:
  // `session_uid` must not be 0.
  explicit F1Stream(uint64_t session_uid, int race_laps = default_race_laps);

  // The datagrams of the next sixtieth of a second, the car telemetry last.
  std::vector<Bytes> next_frame();

  const GameDemo& demo() const { return demo_; }

 private:
  // Valid until the next call.
  protocol::WireWriter add_packet(f1::PacketId id);
  void add_session();
  void add_participants();
  void add_setup();
  void add_history();
  void add_motion();
  void add_laps();
  void add_status();
  void add_damage();
  void add_telemetry();

  uint64_t session_uid_;
  GameDemo demo_;
  Sample sample_;
  std::vector<CarStanding> standings_;
  std::vector<double> lap_times_ms_;
  std::vector<Bytes> datagrams_;
};

}  // namespace corvane::games
