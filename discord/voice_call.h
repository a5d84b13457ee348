#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "base/channel.h"
#include "base/thread.h"
#include "discord/clip_audio.h"
#include "discord/clip_player.h"
#include "discord/voice_receiver.h"

// The sound of the one call the session is in, and the 20 ms clock that drives it. The clock
// ticks also in silence: the capture counts silent ticks to cut utterances.
namespace corvane::discord_bot {

// Frames of silence sent after the last clip, before the speaking flag is cleared.
inline constexpr int silence_frames_after_speech = 5;
// Packets a source may hold ahead of playout before the oldest are dropped.
inline constexpr size_t playout_packets = 5;
inline constexpr size_t playout_spike_packets = 3;
// A source that sends nothing for this long loses its decoder and its place in the buffer: a
// speaker who comes back starts afresh, at whatever sequence number.
inline constexpr auto silent_source_kept = std::chrono::seconds(60);

class VoiceCall {
 public:
  VoiceCall(uint64_t guild, std::shared_ptr<VoiceReceiver> receiver)
      : guild(guild), receiver_(std::move(receiver)) {}

  const uint64_t guild;
  ClipPlayer& player() { return player_; }
  VoiceReceiver& receiver() { return *receiver_; }
  // Whether the transport's connection is up; a joined call starts up. While it is down the
  // clock still plays, and the transport drops what it is sent.
  bool connected() const { return connected_; }
  void set_connected(bool connected) { connected_ = connected; }

  // From the transport's reader.
  void received(uint32_t source, uint16_t sequence, std::string packet);

  // What the clock sends in this 20 ms: a packet, and whether the speaking flag changes.
  struct Outgoing {
    std::optional<std::string> packet;
    std::optional<bool> speaking;
  };
  Outgoing next_outgoing(OpusSender& encoder);
  // One voice tick to the capture: a packet of each source that has one, decoded. Sources that
  // have sent nothing for `silent_source_kept` before `now` are dropped.
  void tick(std::chrono::steady_clock::time_point now);

 private:
  struct Source {
    std::optional<OpusReceiver> decoder;
    std::map<uint16_t, std::string> packets;
    std::optional<uint16_t> next;
    // A packet came since the last tick, also one too late to play.
    bool arrived = false;
    std::chrono::steady_clock::time_point heard;
  };

  ClipPlayer player_;
  const std::shared_ptr<VoiceReceiver> receiver_;
  std::atomic<bool> connected_ = true;
  std::mutex sources_mutex_;
  std::map<uint32_t, Source> sources_;
  bool speaking_ = false;
  int silence_left_ = 0;
};

// Sends a call's packets every 20 ms, and ticks its capture, until destroyed.
class VoiceClock {
 public:
  using Send = std::function<void(uint64_t guild, const VoiceCall::Outgoing& outgoing)>;
  explicit VoiceClock(Send send);
  ~VoiceClock();

  void set_call(std::shared_ptr<VoiceCall> call);
  std::shared_ptr<VoiceCall> call() const;

 private:
  void run();

  const Send send_;
  mutable std::mutex call_mutex_;
  std::shared_ptr<VoiceCall> call_;
  std::atomic<bool> stopping_ = false;
  Thread thread_;
};

}  // namespace corvane::discord_bot
