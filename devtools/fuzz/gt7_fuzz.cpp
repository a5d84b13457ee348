/*
 * Turns the input into packets that pass decryption and runs them through the decoder, the
 * normalizing, the derived values and the sample checks.
 */
#include "derived/derived.h"
#include "game_stream.h"
#include "normalized/gt7_frame.h"
#include "source/gt7_source.h"

// The input as a datagram, and cut into the plain bytes of packets that do decrypt.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace corvane;
  std::ignore = source::decode_gt7({data, size});

  // The state and the frame live across packets, so later ones build on what earlier ones left.
  derived::DerivedState state;
  normalized::NormalizedFrame frame = normalized::empty_frame();
  double now_ms = 0;
  for (ByteReader reader({data, size});
       const auto bytes = reader.take(protocol::max_packet_size);) {
    protocol::PacketBytes plain{.variant =
                                    static_cast<protocol::PacketVariant>(bytes->front() % 4)};
    std::ranges::copy(*bytes, plain.buffer.begin());
    // The magic overwrites the start of the plain bytes, while the number given to encrypt is read
    // from the untouched input and so still varies.
    store_le(plain.bytes(), 0, protocol::packet_magic);
    const auto datagram = protocol::encrypt(plain, load_le<uint32_t>(*bytes, 0));
    const protocol::Gt7Packet packet = source::decode_gt7(datagram.bytes()).value().packet;

    normalized::from_gt7_packet(packet, frame);
    derived::update(state, frame, {}, packet.driving(), 1.0 / 60, now_ms += 1000.0 / 60);
    fuzz::check_sample({.values = frame, .input = games::session_input(packet)});
    fuzz::require(is_valid_utf8(protocol::code_text(packet).value_or("")));
  }
  return 0;
}
