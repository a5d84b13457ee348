/*
 * Plays the input as an ac stream, stretching each datagram by its first byte: 328 for 'a',
 * otherwise 408.
 */
#include "game_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace corvane;
  fuzz::play_stream(games::GameId::ac, {data, size}, [](Bytes& datagram) {
    constexpr size_t car_size = 328;
    constexpr size_t handshake_size = 408;
    fuzz::stretch(datagram, datagram.front() == 'a' ? car_size : handshake_size);
  });
  return 0;
}
