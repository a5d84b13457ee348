/*
 * Checks that a datagram is matched to its game, and that the games' different gear codes come out
 * alike: -1 for reverse, 0 for neutral, then the gear itself. The packets are mostly zeros, with
 * just the bytes set that the case needs.
 */
#include "games/decoder.h"

#include <array>
#include <tuple>

#include <gtest/gtest.h>

#include "games/demo/f1_stream.h"
#include "games/session_input.h"

namespace corvane::games {
namespace {

// All zeros but for one little-endian float at `at`.
Bytes datagram(size_t size, size_t at, float value) {
  Bytes bytes(size);
  store_le(bytes, at, value);
  return bytes;
}

Bytes ams2_packet(uint8_t type, size_t size) {
  Bytes bytes(size);
  bytes[8] = 1;
  bytes[10] = type;
  return bytes;
}

TEST(Recognise, TellsTheGamesThatSendUnasked) {
  // A Forza car that revs to 8300 has 1 in byte 10, which is where AMS2 names a race packet.
  constexpr float max_rpm = 8300;
  // As a float 8300 is 0x4601B000; stored little-endian from byte 8, it puts 0x01 in byte 10. The
  // Forza cases therefore fail if AMS2 is asked first.
  const std::pair<Bytes, std::optional<GameId>> cases[] = {
      {F1Stream(1).next_frame().back(), GameId::f1},
      {datagram(311, 8, max_rpm), GameId::forza},
      {datagram(331, 8, max_rpm), GameId::forza},
      {datagram(324, 8, max_rpm), GameId::fh},
      {ams2_packet(0, 559), GameId::ams2},
      {ams2_packet(1, 308), GameId::ams2},
      {ams2_packet(4, 24), GameId::ams2},
      {ams2_packet(1, 1028), std::nullopt},
      {datagram(232, 8, max_rpm), std::nullopt},
      {Bytes(100), std::nullopt},
      {Bytes(), std::nullopt}};
  for (const auto& [bytes, game] : cases) {
    EXPECT_EQ(recognise(bytes), game) << bytes.size();
  }
}

// Reverse, neutral and third, as each game sends them.
TEST(Decoders, TellReverseFromNeutral) {
  const auto gear_of = [](GameId game, size_t at, uint8_t gear) {
    Bytes bytes(game == GameId::ac ? 328 : 311);
    bytes[0] = game == GameId::ac ? 'a' : 1;
    bytes[at] = gear;
    const auto decoder = make_decoder(game);
    std::vector<Sample> samples;
    // The first sample waits for a second to agree with it.
    decoder->decode(bytes, 0, samples);
    decoder->decode(bytes, 16, samples);
    // `at` throws if no sample came out, which fails the test instead of reading past the end.
    return samples.at(0).input.gear;
  };
  // Third is sent as 4 by AC, which counts up from reverse at 0, but as 3 by Forza, which sends
  // neutral as 11.
  const std::tuple<GameId, size_t, std::array<uint8_t, 3>> games[] = {
      {GameId::ac, 76, {0, 1, 4}}, {GameId::forza, 232 + 75, {0, 11, 3}}};
  for (const auto& [game, at, sent] : games) {
    EXPECT_EQ(gear_of(game, at, sent[0]), -1) << json::name_of(game);
    EXPECT_EQ(gear_of(game, at, sent[1]), 0) << json::name_of(game);
    EXPECT_EQ(gear_of(game, at, sent[2]), 3) << json::name_of(game);
  }
  // GT7's gear is in the low four bits, where 0 is reverse and 15 neutral; the high four are set
  // here to show that they do not leak in.
  for (const auto& [gears, gear] : {std::pair{0xF0, -1}, std::pair{0xFF, 0}, std::pair{0xF3, 3}}) {
    EXPECT_EQ(session_input(protocol::Gt7Packet{.gears = static_cast<uint8_t>(gears)}).gear, gear);
  }
}

}  // namespace
}  // namespace corvane::games
