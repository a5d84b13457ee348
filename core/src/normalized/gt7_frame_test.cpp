/*
 * Checks how a GT7 packet lands in a frame: which channels it fills, which it marks absent with
 * NaN, and which it leaves alone.
 */
#include "normalized/gt7_frame.h"

#include <gtest/gtest.h>

namespace corvane::normalized {
namespace {

using protocol::Gt7Flag;
using protocol::Gt7Packet;

TEST(Gt7Frame, TellsReverseFromNeutral) {
  NormalizedFrame frame = empty_frame();
  // Both bytes give gear 0, so only flags_in_gear tells them apart: 0xF0 keeps it at 1, while 0xFF
  // clears it although the packet's own flag is set.
  for (const auto& [gears, in_gear] : {std::pair{0xF0, 1}, std::pair{0xFF, 0}}) {
    Gt7Packet packet{.gears = static_cast<uint8_t>(gears)};
    packet.set(Gt7Flag::in_gear, true);
    from_gt7_packet(packet, frame);
    EXPECT_EQ(frame[slot::transmission_gear], 0);
    EXPECT_EQ(frame[slot::flags_in_gear], in_gear);
    EXPECT_FALSE(value_at(frame, slot::transmission_suggested_gear));
  }
}

TEST(Gt7Frame, LeavesNothingOfTheLastPacketAndKeepsTheSessionsChannels) {
  // Starts from zeros, not from empty_frame(), so a channel that was neither written nor cleared
  // would still read 0 and fail the NaN check.
  NormalizedFrame frame{};
  from_gt7_packet({.rpm = std::numeric_limits<float>::infinity()}, frame);
  for (const size_t gone : {slot::engine_rpm, slot::surface_fl, slot::steering_wheel_rotation,
                            slot::motion_g_lateral, slot::fuel_percent, slot::timing_last_lap}) {
    EXPECT_TRUE(std::isnan(frame[gone])) << gone;
  }
  EXPECT_EQ(frame[slot::engine_boost], 0);
  EXPECT_EQ(frame[slot::delta_live], 0);
}

}  // namespace
}  // namespace corvane::normalized
