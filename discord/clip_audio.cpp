/*
 * Turns MP3 bytes into the call's samples with mpg123 and carries sound in and out of Opus packets
 * with libopus. Library failures come back as error results that begin with "mp3" or "opus". An
 * Opus encoder or decoder keeps state from packet to packet, so one object serves one stream, in
 * order.
 */
#include "discord/clip_audio.h"

#include <mutex>

#include <mpg123.h>
#include <opus.h>

namespace corvane::discord_bot {
namespace {

constexpr size_t largest_packet = 4'000;
// Counts single values, both channels together: 48,000 * 2 * 600 = 57,600,000, ten minutes of
// sound in about 115 MB.
constexpr size_t longest_clip_samples = size_t{call_rate_hz} * call_channels * 600;

struct Mpg123Free {
  void operator()(mpg123_handle* handle) const {
    mpg123_close(handle);
    mpg123_delete(handle);
  }
};

void start_mpg123() {
  static std::once_flag once;
  std::call_once(once, [] { mpg123_init(); });
}

}  // namespace

Result<std::vector<int16_t>> decode_mp3(std::string_view bytes) {
  start_mpg123();
  int error = MPG123_OK;
  std::unique_ptr<mpg123_handle, Mpg123Free> handle(mpg123_new(nullptr, &error));
  if (!handle) {
    return fail("mp3: {}", mpg123_plain_strerror(error));
  }
  // mpg123 itself converts mono and other rates: with the format table cleared and one entry
  // allowed, it has no other output to choose.
  mpg123_param(handle.get(), MPG123_ADD_FLAGS, MPG123_FORCE_STEREO | MPG123_QUIET, 0);
  mpg123_param(handle.get(), MPG123_FORCE_RATE, call_rate_hz, 0);
  mpg123_format_none(handle.get());
  mpg123_format(handle.get(), call_rate_hz, MPG123_STEREO, MPG123_ENC_SIGNED_16);
  if (mpg123_open_feed(handle.get()) != MPG123_OK) {
    return fail("mp3: {}", mpg123_strerror(handle.get()));
  }
  std::vector<int16_t> samples;
  std::array<unsigned char, 16'384> out{};
  size_t done = 0;
  // The whole file goes in here; later calls pass no input and only collect decoded sound, at most
  // 16,384 bytes or 4,096 stereo samples at a time.
  int result = mpg123_decode(handle.get(), reinterpret_cast<const unsigned char*>(bytes.data()),
                             bytes.size(), out.data(), out.size(), &done);
  while (true) {
    const auto* first = reinterpret_cast<const int16_t*>(out.data());
    samples.insert(samples.end(), first, first + done / sizeof(int16_t));
    // Checked after each piece, so a small file that decodes to hours of sound stops at most one
    // piece past the limit.
    if (samples.size() > longest_clip_samples) {
      return fail("mp3: the clip is too long");
    }
    if (result == MPG123_ERR) {
      return fail("mp3: {}", mpg123_strerror(handle.get()));
    }
    // A feed has no end of file: once the bytes are used up mpg123 asks for more, which is the
    // normal end here. Other results, such as the notice of a new format, go round again.
    if (result == MPG123_NEED_MORE || result == MPG123_DONE) {
      break;
    }
    result = mpg123_decode(handle.get(), nullptr, 0, out.data(), out.size(), &done);
  }
  if (samples.empty()) {
    return fail("mp3: no sound");
  }
  return samples;
}

void OpusSender::Free::operator()(void* encoder) const {
  opus_encoder_destroy(static_cast<OpusEncoder*>(encoder));
}

Result<OpusSender> OpusSender::create() {
  int error = OPUS_OK;
  OpusEncoder* encoder =
      opus_encoder_create(call_rate_hz, call_channels, OPUS_APPLICATION_AUDIO, &error);
  if (!encoder) {
    return fail("opus: {}", opus_strerror(error));
  }
  return OpusSender(encoder);
}

Result<std::string> OpusSender::encode(const CallFrame& frame) {
  std::string packet(largest_packet, '\0');
  // The frame size is per channel: 960 stands for the 1,920 values in the frame.
  const opus_int32 length =
      opus_encode(static_cast<OpusEncoder*>(encoder_.get()), frame.data(), frame_samples,
                  reinterpret_cast<unsigned char*>(packet.data()), largest_packet);
  if (length < 0) {
    return fail("opus: {}", opus_strerror(length));
  }
  packet.resize(static_cast<size_t>(length));
  return packet;
}

void OpusReceiver::Free::operator()(void* decoder) const {
  opus_decoder_destroy(static_cast<OpusDecoder*>(decoder));
}

Result<OpusReceiver> OpusReceiver::create() {
  int error = OPUS_OK;
  OpusDecoder* decoder = opus_decoder_create(capture_rate_hz, 1, &error);
  if (!decoder) {
    return fail("opus: {}", opus_strerror(error));
  }
  return OpusReceiver(decoder);
}

Result<std::vector<int16_t>> OpusReceiver::decode(std::string_view packet) {
  // Up to 120 ms in one packet.
  std::vector<int16_t> samples(capture_frame_samples * 6);
  // The decoder delivers its own 16 kHz mono whatever the sender encoded. A 20 ms packet gives a
  // count of 320, and the buffer of 1,920 shrinks to that.
  const int count = opus_decode(static_cast<OpusDecoder*>(decoder_.get()),
                                reinterpret_cast<const unsigned char*>(packet.data()),
                                static_cast<opus_int32>(packet.size()), samples.data(),
                                static_cast<int>(samples.size()), 0);
  if (count < 0) {
    return fail("opus: {}", opus_strerror(count));
  }
  samples.resize(static_cast<size_t>(count));
  return samples;
}

}  // namespace corvane::discord_bot
