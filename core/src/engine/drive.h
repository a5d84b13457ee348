#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/clock.h"
#include "derived/derived.h"
#include "engine/settings.h"
#include "games/game_id.h"
#include "games/sample.h"
#include "protocol/packet.h"
#include "session/live_session.h"

namespace corvane::engine {

// All that is known from one source since it was started: the frame, the session, and what the game
// has said about the car and the track. It is only ever computed here; nothing is sent or stored.
struct Drive {
  games::GameId game = games::GameId::gt7;
  session::LiveSession session;
  // A demo's session has a library of its own, so that its circuit never joins the driver's.
  bool demo = false;

  normalized::NormalizedFrame frame = normalized::empty_frame();
  derived::DerivedState derived;
  // See TelemetryFrame.
  uint8_t capability = 0;
  double clock_ms = 0;

  // Of the latest packet or sample.
  std::optional<Instant> received_at;
  int32_t car_code = 0;
  int32_t lap_count = 0;
  bool driving = false;

  // GT7 only.
  std::optional<protocol::Gt7Packet> last_packet;

  // The other games only.
  struct SampleTime {
    std::optional<double> game_ms;
    double arrival_ms = 0;
  };
  std::optional<SampleTime> last_sample_time;
  std::optional<std::string> session_key;
  bool game_paused = false;
  games::MetaList meta;
  std::vector<games::CarStanding> standings;

  // Rises when the car, its class or the meta texts change.
  uint64_t identity_revision = 0;

  // For values that are no longer live.
  void blank_frame() {
    frame = normalized::empty_frame();
    capability = 0;
  }
};

struct DriveStep {
  session::SessionUpdates updates;
  // The stream had a gap or went backwards, so the time since the step before is not known.
  bool clock_jumped = false;
};

inline bool concerns_track(const session::SessionUpdate& update) {
  return std::holds_alternative<session::TrackLearned>(update) ||
         std::holds_alternative<session::TrackIdentified>(update);
}

// UDP may deliver a packet twice or late. An id far behind is a game that was restarted.
bool is_repeat(const Drive& drive, const protocol::Gt7Packet& packet);

DriveStep advance(Drive& drive, const protocol::Gt7Packet& packet, const EngineSettings& settings);

// `arrival_ms`, on any steady clock, times the samples of a game that sends no time of its own.
DriveStep advance(Drive& drive, const games::Sample& sample, double arrival_ms,
                  const EngineSettings& settings);

// The class of the driver's own entry in the standings.
std::optional<std::string_view> class_in_standings(std::span<const games::CarStanding> standings);

}  // namespace corvane::engine
