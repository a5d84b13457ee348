#pragma once

#include <utility>

#include "protocol/testing/datagrams.h"
#include "session/pipeline.h"

namespace corvane::session::testing {

// A live session at the end of GT7's whole road, fed 60 datagrams a second.
struct Gt7Rig {
  explicit Gt7Rig(track::TrackLibrary library = {})
      : session(new_session(std::move(library), settings)) {}

  // Throws when the datagram is not GT7's.
  SessionUpdates receive(ByteView datagram) {
    constexpr double dt_s = 1.0 / 60;
    const protocol::Gt7Packet packet = protocol::testing::decrypted_packet(datagram);
    now_ms += 1000 * dt_s;
    return pipeline_step(derived, session, frame, packet, {}, settings, dt_s, now_ms);
  }

  Settings settings;
  LiveSession session;
  derived::DerivedState derived;
  normalized::NormalizedFrame frame = normalized::empty_frame();
  double now_ms = 0;
};

}  // namespace corvane::session::testing
