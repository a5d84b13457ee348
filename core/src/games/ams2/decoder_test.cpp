/*
 * Builds AMS2 packets byte by byte, plays them into a feed and checks the samples that come out.
 * The helpers fit together: slot 1 is the player in the timings, the lap times and the telemetry's
 * default `viewed`. Telemetry is what yields a sample, so a test sends the other packets first and
 * then reads their effect from sample_of(telemetry()).
 */
#include <gtest/gtest.h>

#include "games/catalog.h"
#include "games/testing/streams.h"
#include "normalized/channels.h"

// No capture of this game exists. The packets here are built with offsets of their own, taken from
// the protocol's description, so that a slip in the layout shows.
namespace corvane::games::ams2 {
namespace {

// The bytes start as zeros, so a field that no helper sets reads as 0. Byte 8 is the part, and the
// entry list would drop a names packet whose part is 0.
Bytes packet(uint8_t type, size_t size) {
  Bytes bytes(size);
  bytes[8] = 1;
  bytes[10] = type;
  return bytes;
}

void put_text(Bytes& bytes, size_t offset, std::string_view text) {
  std::ranges::copy(text, &bytes[offset]);
}

Bytes telemetry(int8_t viewed = 1) {
  Bytes bytes = packet(0, 559);
  store_le(bytes, 12, viewed);
  bytes[17] = 1 << 3;
  // 450 kPa comes out as 4.5, and below, 80 litres at a share of 0.25 as a fuel level of 20.
  store_le<uint16_t>(bytes, 20, 450);
  bytes[28] = 80;
  bytes[30] = 255;
  store_le(bytes, 32, 0.25F);
  store_le(bytes, 36, 50.0F);
  store_le<uint16_t>(bytes, 40, 7000);
  // The low half, 15, is reverse, expected as gear 0 with flags_in_gear at 1. The 6 in the high
  // half must not leak into it.
  bytes[45] = 0x6F;
  // A different wheel in each array shows a swapped order: 176 + 1 is front right, 196 + 3 rear
  // right, 208 front left. Wear of 51 out of 255 is 20 percent.
  bytes[177] = 88;
  bytes[199] = 51;
  store_le<int16_t>(bytes, 208, 612);
  put_text(bytes, 378, "Slick");
  store_le(bytes, 550, 30.0F);
  return bytes;
}

// The player, in slot 1, leads a rival in slot 0.
Bytes timings(uint8_t lap, float lap_time_s, uint16_t distance_m) {
  Bytes bytes = packet(3, 1063);
  bytes[12] = 2;
  store_le(bytes, 17, 600.0F);
  store_le(bytes, 21, -1.0F);
  store_le(bytes, 25, 1.5F);
  // Slot 0 starts at 33 and slot 1 at 65. The top bit marks a slot in use, so 0x82 is place 2.
  // State 5 lies above `finished`, which puts the rival out.
  bytes[33 + 14] = 0x82;
  bytes[33 + 20] = 5;
  store_le(bytes, 65 + 12, distance_m);
  bytes[65 + 14] = 0x81;
  store_le<uint16_t>(bytes, 65 + 18, 0xFFFF);
  bytes[65 + 20] = 2;
  bytes[65 + 21] = lap;
  store_le(bytes, 65 + 22, lap_time_s);
  store_le<uint16_t>(bytes, 1057, 1);
  return bytes;
}

Bytes race(std::string_view location) {
  Bytes bytes = packet(1, 308);
  store_le(bytes, 44, 4000.0F);
  put_text(bytes, 48, location);
  put_text(bytes, 112, "GP");
  store_le<uint16_t>(bytes, 304, 12);
  return bytes;
}

Bytes lap_times(float last_lap_s) {
  Bytes bytes = packet(7, 1040);
  // Slot 1 starts at 16 + 32 = 48, with its best lap first and its last lap four bytes on.
  store_le(bytes, 48, last_lap_s);
  store_le(bytes, 52, last_lap_s);
  return bytes;
}

Bytes state(uint8_t states) {
  Bytes bytes = packet(4, 24);
  bytes[14] = states;
  bytes[15] = 21;
  return bytes;
}

TEST(Ams2Decoder, PutsASampleTogetherFromEveryPacket) {
  Bytes names = packet(2, 1136);
  // E3 lacks the bytes that UTF-8 wants after it, so U+FFFD must take its place.
  put_text(names, 16, "Jo\xE3o");
  put_text(names, 80, "Me");
  Bytes vehicles = packet(8, 1164);
  vehicles[16] = 9;
  put_text(vehicles, 20, "Formula Vee");
  Bytes classes = packet(8, 1452);
  classes[12] = 9;
  put_text(classes, 16, "F-Vee");

  fixtures::Feed feed(GameId::ams2);
  for (const Bytes& datagram : {race("Interlagos"), names, vehicles, classes, state(0x52),
                                lap_times(91.25), timings(3, 20, 1000)}) {
    EXPECT_TRUE(feed.send(datagram).empty());
  }
  const Sample sample = feed.sample_of(telemetry());
  fixtures::expect_readings(sample.values, {{slot::vehicle_speed, 50},
                                            {slot::engine_rpm, 7000},
                                            {slot::fuel_level, 20},
                                            {slot::inputs_throttle, 100},
                                            {slot::inputs_brake, 0},
                                            {slot::transmission_gear, 0},
                                            {slot::flags_in_gear, 1},
                                            {slot::flags_pit_limiter, 1},
                                            {slot::engine_oil_pressure, 4.5},
                                            {slot::tyres_fr_temperature, 88},
                                            {slot::tyres_rr_wear, 20},
                                            {slot::brakes_fl_temperature, 612},
                                            {slot::motion_position_z, -30},
                                            {slot::timing_lap_count, 3},
                                            {slot::timing_total_laps, 12},
                                            {slot::timing_last_lap, 91'250},
                                            {slot::race_position, 1},
                                            {slot::race_gap_behind, 1500},
                                            {slot::session_time_remaining, 600'000},
                                            {slot::session_air_temperature, 21}});
  // Checked both ways: a channel has a number or a text exactly when the catalog says the game
  // sends it. The gap ahead is the exception, as the player leads.
  for (size_t at = 0; at < sample.values.size(); ++at) {
    const auto& channel = normalized::channels()[at];
    EXPECT_EQ(std::isfinite(sample.values[at]) || find_meta(sample.meta, channel.id),
              sends(GameId::ams2, at) && at != slot::race_gap_ahead)
        << channel.id;
  }
  EXPECT_EQ(sample.input.lap_fraction, 0.25);
  EXPECT_EQ(sample.input.track_hint, (TrackHint{"Interlagos/GP", "Interlagos - GP"}));
  EXPECT_EQ(find_meta(sample.meta, meta_key::vehicle_class), "F-Vee");
  EXPECT_EQ(find_meta(sample.meta, meta_key::session_type), "race");

  const std::vector<CarStanding>& standings = sample.standings.value();
  ASSERT_EQ(standings.size(), 2U);
  EXPECT_TRUE(standings[0].player);
  EXPECT_EQ(standings[1].name, "Jo\uFFFDo");
  EXPECT_TRUE(standings[1].out);
}

TEST(Ams2Decoder, HoldsALapTimeThatOvertakesTheCounter) {
  fixtures::Feed feed(GameId::ams2);
  feed.send(timings(1, 89.99F, 3999));
  // The 90 s arrive while the counter still says lap 1, and must wait until it says 2.
  feed.send(lap_times(90));
  EXPECT_EQ(feed.sample_of(telemetry()).input.last_lap_ms, 0);
  feed.send(timings(2, 0.01F, 0));
  EXPECT_EQ(feed.sample_of(telemetry()).input.last_lap_ms, 90'000);
}

TEST(Ams2Decoder, BeginsASessionOnAChangeButNotOnLateNews) {
  fixtures::Feed feed(GameId::ams2);
  auto key = feed.sample_of(telemetry()).input.session_key;
  // The first track and session 3 only fill in what was unknown. Session 3 to 4 is a change, 4 to
  // 5 is not, and another track is.
  const std::pair<Bytes, bool> steps[] = {{race("Interlagos"), false},
                                          {state(0x32), false},
                                          {state(0x42), true},
                                          {state(0x52), false},
                                          {race("Curitiba"), true}};
  for (const auto& [datagram, new_session] : steps) {
    feed.send(datagram);
    const auto before = std::exchange(key, feed.sample_of(telemetry()).input.session_key);
    EXPECT_EQ(key != before, new_session) << key.value();
  }
}

TEST(Ams2Decoder, NoticesAPauseAndIgnoresACarBeingWatched) {
  fixtures::Feed feed(GameId::ams2);
  feed.send(timings(2, 30, 1000));
  EXPECT_FALSE(feed.sample_of(telemetry()).input.paused);
  feed.wait(600);
  // Lap time and distance have stood still for 600 ms, which reads as a pause.
  feed.send(timings(2, 30, 1000));
  EXPECT_TRUE(feed.sample_of(telemetry()).input.paused);
  EXPECT_TRUE(feed.send(telemetry(0)).empty());
  EXPECT_TRUE(feed.send(telemetry(-1)).empty());
}

}  // namespace
}  // namespace corvane::games::ams2
