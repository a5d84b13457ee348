/*
 * Plays the same input to the forza and fh decoders in turn, shaping datagrams by length alone,
 * with no header written.
 */
#include "game_stream.h"
#include "games/forza/layout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace corvane;
  fuzz::play_stream(games::GameId::forza, {data, size}, [](Bytes& datagram) {
    fuzz::stretch(datagram, games::forza::motorsport_2023_size);
  });
  fuzz::play_stream(games::GameId::fh, {data, size},
                    [](Bytes& datagram) { fuzz::stretch(datagram, games::forza::horizon_size); });
  return 0;
}
