#include "games/decoder.h"

#include "games/ac/decoder.h"
#include "games/ams2/decoder.h"
#include "games/f1/decoder.h"
#include "games/forza/decoder.h"

namespace corvane::games {

bool Decoder::decode(ByteView datagram, double now_ms, std::vector<Sample>& samples) {
  const size_t first_new = samples.size();
  const bool recognised = read(datagram, now_ms, samples);
  complete(first_new, now_ms, samples);
  return recognised;
}

void Decoder::idle(double now_ms, std::vector<Sample>& samples) {
  const size_t first_new = samples.size();
  release(now_ms, samples);
  complete(first_new, now_ms, samples);
}

void Decoder::end(double now_ms, std::vector<Sample>& samples) {
  const size_t first_new = samples.size();
  end_stream(now_ms, samples);
  complete(first_new, now_ms, samples);
}

void Decoder::complete(size_t first_new, double now_ms, std::vector<Sample>& samples) {
  for (Sample& sample : std::span(samples).subspan(first_new)) {
    complete_input(sample);
    pacer_.thin(sample, sample.game_time_ms.value_or(now_ms));
  }
}

std::unique_ptr<Decoder> make_decoder(GameId game) {
  switch (game) {
    case GameId::f1:
      return f1::make_decoder();
    case GameId::forza:
    case GameId::fh:
      return forza::make_decoder(game);
    case GameId::ac:
      return ac::make_decoder();
    case GameId::ams2:
      return ams2::make_decoder();
    default:
      return nullptr;
  }
}

std::optional<GameId> recognise(ByteView datagram) {
  // Only F1 has a mark of its own. The Forzas have their lengths, none of which is AMS2's; AMS2
  // also takes longer packets than its own, so it must come last, or a Forza packet with a type
  // number in byte 10 (a car that revs to 8300, say) would pass for one of its race packets.
  if (f1::recognises(datagram)) {
    return GameId::f1;
  }
  if (const auto forza = forza::recognise(datagram)) {
    return forza;
  }
  if (ams2::recognises(datagram)) {
    return GameId::ams2;
  }
  return std::nullopt;
}

}  // namespace corvane::games
