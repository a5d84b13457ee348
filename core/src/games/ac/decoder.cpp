/*
 * Turns Assetto Corsa datagrams into samples. A handshake answer supplies the names of car, track
 * and layout; a car packet fills a frame, which passes through SampleAgreement before anything is
 * concluded from it. Whatever comes out of there, during read, release or end_stream, goes through
 * follow_agreed, which sets the pause and aligns the lap fraction. The functions at the end build
 * the requests, tell the packets apart and imitate the game's answer.
 */
#include "games/ac/decoder.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "base/numbers.h"
#include "base/text.h"
#include "games/lap_line.h"
#include "games/sample_agreement.h"
#include "protocol/wire.h"

namespace corvane::games::ac {
namespace {

using normalized::flag_value;
using normalized::NormalizedFrame;
using protocol::Field;
using protocol::WireReader;

// UTF-16, ended by a '%' or a zero; what follows is left-over memory.
using WideText = std::array<char16_t, 50>;

namespace handshake {
constexpr size_t size = 408;
constexpr Field<WideText> car{0};
constexpr Field<int32_t> marker{200};
constexpr Field<int32_t> version{204};
constexpr Field<WideText> track{208};
// 50 units of two bytes from 308 on end exactly at the packet's size, 408.
constexpr Field<WideText> layout{308};
}  // namespace handshake

namespace car {
constexpr size_t size = 328;
constexpr Field<char> kind{0};
constexpr Field<float> speed_mps{16};
constexpr Field<uint8_t> abs_active{21};
constexpr Field<uint8_t> tc_active{22};
constexpr Field<uint8_t> in_pit{24};
constexpr Field<uint8_t> limiter{25};
// The game's own document swaps these two; real data does not.
constexpr Field<float> g_left{28};
constexpr Field<float> g_up{32};
constexpr Field<float> g_forward{36};
constexpr Field<int32_t> lap_time_ms{40};
constexpr Field<int32_t> last_lap_ms{44};
constexpr Field<int32_t> best_lap_ms{48};
constexpr Field<int32_t> laps_done{52};
constexpr Field<float> throttle{56};
constexpr Field<float> brake{60};
constexpr Field<float> clutch_released{64};
constexpr Field<float> rpm{68};
constexpr Field<int32_t> gear{76};  // 0 reverse, 1 neutral, 2 first.
constexpr Field<std::array<float, 4>> wheel_rotation{84};
constexpr Field<std::array<float, 4>> tyre_radius_m{260};
constexpr Field<std::array<float, 4>> suspension_m{292};
constexpr Field<float> lap_fraction{308};
constexpr Field<std::array<float, 3>> position_m{316};
}  // namespace car

// A text that fills all 50 units needs no end mark, as the loop stops with the array.
std::string to_utf8(const WideText& units) {
  std::string text;
  for (const char16_t unit : units) {
    if (unit == u'%' || unit == 0) {
      break;
    }
    // These are names of folders, which never hold a surrogate pair.
    const bool surrogate = unit >= 0xD800 && unit <= 0xDFFF;
    // A lone surrogate is no character and has no valid UTF-8 form, so it is replaced.
    append_char(text, surrogate ? replacement_character : unit);
  }
  return text;
}

WideText to_wide(std::string_view ascii) {
  // Zeroed first, so that a shorter name is ended by a zero. One of 50 characters or more fills
  // the array and has no end mark, which to_utf8 copes with.
  WideText units{};
  std::ranges::copy(ascii.substr(0, units.size()), units.begin());
  return units;
}

void write_channels(const WireReader& packet, NormalizedFrame& frame) {
  normalized::write_slots(frame, slot::motion_position_x, packet[car::position_m]);
  frame[slot::vehicle_speed] = std::abs(packet[car::speed_mps]);
  // The packet counts acceleration to the left as positive, the channel the opposite.
  frame[slot::motion_g_lateral] = -packet[car::g_left];
  frame[slot::motion_g_longitudinal] = packet[car::g_forward];
  frame[slot::motion_g_vertical] = packet[car::g_up];
  normalized::write_magnitudes(frame, slot::wheels_fl_angular_velocity,
                               packet[car::wheel_rotation]);
  normalized::write_slots(frame, slot::tyres_fl_radius, packet[car::tyre_radius_m]);
  normalized::write_slots(frame, slot::suspension_fl_height, packet[car::suspension_m]);

  frame[slot::engine_rpm] = packet[car::rpm];
  // Shifts the game's 0, 1, 2 to -1, 0, 1. A negative gear is raised to 0 first and so reads as
  // reverse.
  write_gear(frame, std::max(packet[car::gear], 0) - 1);
  frame[slot::inputs_throttle] = packet[car::throttle] * 100.0;
  frame[slot::inputs_brake] = packet[car::brake] * 100.0;
  // The packet tells how far the clutch is released, the channel how far it is pressed: 0.25
  // becomes 75 percent.
  frame[slot::inputs_clutch] = (1.0 - packet[car::clutch_released]) * 100.0;
  frame[slot::flags_abs_active] = flag_value(packet[car::abs_active] != 0);
  frame[slot::flags_tcs_active] = flag_value(packet[car::tc_active] != 0);
  frame[slot::flags_in_pit_lane] = flag_value(packet[car::in_pit] != 0);
  frame[slot::flags_pit_limiter] = flag_value(packet[car::limiter] != 0);

  // The lap being driven is one more than those done. Adding 1.0 makes the sum a double, so even
  // the largest count cannot overflow.
  frame[slot::timing_lap_count] = packet[car::laps_done] + 1.0;
  frame[slot::timing_current_lap_time_game] = packet[car::lap_time_ms];
  frame[slot::timing_last_lap] = normalized::lap_time_or_absent(packet[car::last_lap_ms]);
  frame[slot::timing_best_lap] = normalized::lap_time_or_absent(packet[car::best_lap_ms]);
}

// Bit for bit, so that the channels a packet leaves empty compare equal.
bool same_frame(const NormalizedFrame& a, const NormalizedFrame& b) {
  // An ordinary comparison finds NaN unequal to itself, so a frame with one empty channel would
  // seem to move with each packet and a pause would never show.
  return std::ranges::equal(a, b, [](double x, double y) {
    return std::bit_cast<uint64_t>(x) == std::bit_cast<uint64_t>(y);
  });
}

class AcDecoder final : public Decoder {
  // Returns true for any datagram of this game, even if the answer is ignored or no sample comes
  // out yet.
  bool read(ByteView datagram, double now_ms, std::vector<Sample>& samples) override {
    if (is_handshake_answer(datagram)) {
      if (!streaming(now_ms)) {
        read_names(WireReader(datagram));
        last_heard_ms_ = now_ms;
        // The session it names has nothing before it to agree with.
        agreement_ = {};
      }
      return true;
    }
    if (!is_car_packet(datagram)) {
      return false;
    }
    // Set before the packet is agreed on, so a packet that yields no sample still counts as a sign
    // of life for streaming().
    last_heard_ms_ = now_ms;
    const WireReader packet(datagram);
    Sample sample;
    write_channels(packet, sample.values);
    describe_session(sample);
    sample.input.on_track = true;
    // Holds the raw fraction only for now: follow_lap_fraction reads it from this slot and puts
    // the aligned one in its place.
    sample.values[slot::timing_lap_progress] = packet[car::lap_fraction];
    // The caller's list may already hold samples. Only those appended from here on may go through
    // follow_agreed, which changes its state with each one.
    const size_t first_new = samples.size();
    agreement_.add(std::move(sample), now_ms, samples);
    follow_agreed(std::span(samples).subspan(first_new), now_ms);
    return true;
  }

  // Lets samples out that the agreement hands over as time passes, without a new packet. They need
  // the same treatment as those from read.
  void release(double now_ms, std::vector<Sample>& samples) override {
    const size_t first_new = samples.size();
    agreement_.settle(now_ms, samples);
    follow_agreed(std::span(samples).subspan(first_new), now_ms);
  }

  void end_stream(double now_ms, std::vector<Sample>& samples) override {
    const size_t first_new = samples.size();
    agreement_.end(samples);
    follow_agreed(std::span(samples).subspan(first_new), now_ms);
  }

  // Only what the stream agrees on moves the guard's line or tells the game is running, so that a
  // damaged datagram neither shifts the lap fraction nor ends a pause.
  void follow_agreed(std::span<Sample> agreed, double now_ms) {
    for (Sample& sample : agreed) {
      // There is no pause flag: a paused game goes on sending the same packet.
      const bool moved = !same_frame(sample.values, previous_);
      // Must be kept before follow_lap_fraction rewrites the progress slot. Otherwise the next raw
      // frame would be compared with an aligned one, and a paused game could seem to move.
      previous_ = sample.values;
      sample.input.paused = stall_.stalled(moved, now_ms);
      follow_lap_fraction(sample);
    }
  }

  // The game answers a handshake only when asked, and it is asked again only once it has been
  // silent; another answer soon after the last, or in the middle of the stream, is somebody else's
  // or damaged.
  bool streaming(double now_ms) const {
    // Last heard at 10,000 ms, the stream counts as running up to but not including 12,500 ms.
    // Before anything was heard it does not, so the first answer is taken.
    return last_heard_ms_ && now_ms - *last_heard_ms_ < silence_before_handshake.count();
  }

  void follow_lap_fraction(Sample& sample) {
    double& fraction = sample.values[slot::timing_lap_progress];
    SessionInput& input = sample.input;
    input.lap_fraction =
        fraction_.align(saturate<int>(sample.values[slot::timing_lap_count]),
                        sample.values[slot::timing_current_lap_time_game], fraction);
    input.prefer_lap_fraction = true;
    // When the guard gives no fraction, the channel becomes absent too, so that channel and input
    // agree.
    fraction = input.lap_fraction.value_or(no_value);
  }

  void read_names(const WireReader& answer) {
    car_ = to_utf8(answer[handshake::car]);
    track_ = to_utf8(answer[handshake::track]);
    const std::string layout = to_utf8(answer[handshake::layout]);
    // Track "a" with layout "b" becomes "a/b"; an empty layout, or one that repeats the track,
    // leaves just "a".
    track_id_ = layout.empty() || layout == track_ ? track_ : track_ + "/" + layout;
  }

  void describe_session(Sample& sample) const {
    add_meta(sample.meta, meta_key::car_name, car_);
    add_meta(sample.meta, meta_key::car_id, car_);
    add_meta(sample.meta, meta_key::track_name, track_);
    add_meta(sample.meta, meta_key::track_id, track_id_);
    // Car packets can come before any answer. Their samples then carry no session key and no track
    // hint.
    if (!track_id_.empty()) {
      sample.input.session_key = car_ + "@" + track_id_;
      sample.input.track_hint = TrackHint{.id = track_id_, .name = track_};
    }
  }

  std::string car_;
  std::string track_;
  std::string track_id_;
  NormalizedFrame previous_ = normalized::empty_frame();
  StallWatch stall_;
  std::optional<double> last_heard_ms_;  // A car packet or the answer taken.
  SampleAgreement<> agreement_;
  LapFractionGuard fraction_;
};

}  // namespace

Request request(Operation operation) {
  constexpr int32_t device = 1;
  constexpr int32_t version = 1;
  // Three 32-bit integers fill the 12 bytes exactly, in the machine's own byte order.
  return std::bit_cast<Request>(std::array{device, version, static_cast<int32_t>(operation)});
}

// The size alone decides. Whether the answer is taken is up to AcDecoder, which passes over it
// while the stream runs.
bool is_handshake_answer(ByteView datagram) {
  return datagram.size() == handshake::size;
}

bool is_car_packet(ByteView datagram) {
  return datagram.size() == car::size && WireReader(datagram)[car::kind] == 'a';
}

Bytes handshake_answer(std::string_view car, std::string_view track, std::string_view layout) {
  Bytes answer(handshake::size);
  const protocol::WireWriter wire(answer);
  wire.set(handshake::car, to_wide(car));
  wire.set(handshake::marker, 4242);
  wire.set(handshake::version, 1);
  wire.set(handshake::track, to_wide(track));
  wire.set(handshake::layout, to_wide(layout));
  return answer;
}

std::unique_ptr<Decoder> make_decoder() {
  return std::make_unique<AcDecoder>();
}

}  // namespace corvane::games::ac
