#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "base/bytes.h"
#include "games/game_id.h"
#include "games/sample.h"
#include "games/sample_pacer.h"

namespace corvane::games {

// Turns one game's datagrams, in the order of their arrival, into samples. A datagram may hold any
// bytes at all.
class Decoder {
 public:
  virtual ~Decoder() = default;

  // Appends the samples that the datagram completes, often none. False when it is not this game's.
  // `now_ms` is the time of arrival on any steady clock.
  bool decode(ByteView datagram, double now_ms, std::vector<Sample>& samples);

  // Appends what was held back for a datagram that has not come, once it can wait no longer. Call
  // it while the stream is quiet, as often as suits; `now_ms` is on the clock of `decode`.
  void idle(double now_ms, std::vector<Sample>& samples);

  // Appends what was held back that no datagram can confirm any more, as the stream ends. The
  // decoder may be given datagrams again after it.
  void end(double now_ms, std::vector<Sample>& samples);

 private:
  // As `decode`, `idle` and `end`, but each sample is left with all its texts and without
  // `complete_input`.
  virtual bool read(ByteView datagram, double now_ms, std::vector<Sample>& samples) = 0;
  virtual void release(double /*now_ms*/, std::vector<Sample>& /*samples*/) {}
  virtual void end_stream(double /*now_ms*/, std::vector<Sample>& /*samples*/) {}
  void complete(size_t first_new, double now_ms, std::vector<Sample>& samples);

  SamplePacer pacer_;
};

// Null for GT7, which has packets instead of samples, and for the shared-memory games.
std::unique_ptr<Decoder> make_decoder(GameId game);

// Which of the games that send unasked this datagram comes from.
std::optional<GameId> recognise(ByteView datagram);

}  // namespace corvane::games
