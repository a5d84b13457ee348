/*
 * Plays the input to the ams2 decoder, each shaped datagram getting one of eight pairs of packet
 * type and size.
 */
#include "game_stream.h"
#include "games/ams2/layout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace corvane;
  namespace ams2 = games::ams2;
  using enum ams2::PacketType;
  static constexpr std::pair<ams2::PacketType, size_t> kinds[] = {
      {telemetry, ams2::telemetry::min_size}, {race, ams2::race::min_size},
      {names, ams2::names::min_size},         {timings, ams2::timings::min_size},
      {state, ams2::state::min_size},         {lap_times, ams2::lap_times::min_size},
      {vehicles, ams2::vehicles::min_size},   {vehicles, ams2::classes::min_size}};
  fuzz::play_stream(games::GameId::ams2, {data, size}, [](Bytes& datagram) {
    // The first byte picks the pair: 15 % 8 = 7 gives vehicles with the size of classes.
    // play_stream shapes no empty datagram, so front() has a byte to read.
    const auto [type, length] = kinds[datagram.front() % std::size(kinds)];
    fuzz::stretch(datagram, length);
    protocol::WireWriter(datagram).set(ams2::header::type, type);
  });
  return 0;
}
