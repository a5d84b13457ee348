#include "games/decoder.h"

#include <gtest/gtest.h>

#include "games/demo/f1_stream.h"

namespace corvane::games {
namespace {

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

}  // namespace
}  // namespace corvane::games
