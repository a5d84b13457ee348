#include "shell/frame_emitter.h"

#include "engine/events.h"

namespace corvane::shell {

FrameEmitter::FrameEmitter(engine::FrameSlot& frames, FrameGate& gate, SubscriberRegistry& windows,
                           OverlayOutlet overlay_pages)
    : gate_(gate),
      windows_(windows),
      overlay_pages_(std::move(overlay_pages)),
      thread_("corvane-frames", [this, &frames] {
        while (!stopping_) {
          if (const auto frame = frames.take(FrameGate::patience)) {
            emit(engine::event_to_json(*frame));
          }
        }
      }) {}

void FrameEmitter::emit(const std::string& event) {
  if (!overlay_pages_ || !overlay_pages_(event)) {
    windows_.broadcast(event);
    gate_.wait_for_ack();
  } else if (gate_.try_pass(SteadyClock::now())) {
    windows_.broadcast(event);
  }
}

}  // namespace corvane::shell
