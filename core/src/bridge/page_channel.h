#pragma once

#include <cstdint>
#include <string_view>

namespace corvane::bridge {

// What a window's page tells the shell of the events that reached it. The shell answers both at
// once, before any other request, because its senders of events wait for them; both may be
// called from any thread.
class PageChannel {
 public:
  virtual ~PageChannel() = default;

  // The page has drawn the frames it was sent.
  virtual void frame_drawn() = 0;
  // The page of `window` saved what the event `request_id` asked it to save, or could not.
  virtual void flushed(std::string_view window, uint64_t request_id, bool saved) = 0;
};

}  // namespace corvane::bridge
