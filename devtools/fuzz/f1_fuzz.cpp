/*
 * Plays the input to the f1 decoder, giving each shaped datagram an id and the size that goes with
 * it.
 */
#include "game_stream.h"
#include "games/f1/layout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace corvane;
  namespace f1 = games::f1;
  fuzz::play_stream(games::GameId::f1, {data, size}, [](Bytes& datagram) {
    const size_t id = datagram.front() % f1::packet_sizes.size();
    fuzz::stretch(datagram, f1::packet_sizes[id]);
    const protocol::WireWriter wire(datagram);
    wire.set(f1::header::format, f1::format_2025);
    wire.set(f1::header::id, static_cast<f1::PacketId>(id));
    // One fixed uid keeps the shaped packets in one session.
    wire.set(f1::header::session_uid, 1);
  });
  return 0;
}
