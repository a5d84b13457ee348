#pragma once

#include <atomic>
#include <functional>
#include <string>

#include "base/thread.h"
#include "engine/frame_slot.h"
#include "shell/frame_gate.h"
#include "shell/subscriber_registry.h"

namespace corvane::shell {

// The thread that takes the newest frame from the mailbox, writes it as JSON once and sends it on,
// so that the engine neither serialises frames nor waits for a window.
class FrameEmitter {
 public:
  // Hands a frame event to the overlay pages and tells whether there are any. While there are, they
  // get every frame and the emitter never waits for the windows.
  using OverlayOutlet = std::function<bool(const std::string& event)>;

  // The three must outlive it.
  FrameEmitter(engine::FrameSlot& frames, FrameGate& gate, SubscriberRegistry& windows,
               OverlayOutlet overlay_pages = {});
  ~FrameEmitter() { stopping_ = true; }

 private:
  void emit(const std::string& event);

  FrameGate& gate_;
  SubscriberRegistry& windows_;
  const OverlayOutlet overlay_pages_;
  std::atomic<bool> stopping_ = false;
  Thread thread_;
};

}  // namespace corvane::shell
