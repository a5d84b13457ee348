#pragma once

#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "platform/window.h"

namespace corvane::shell {

// An event of the shell's own, written like those of the engine.
template <typename Data>
std::string event_json(std::string_view type, const Data& data) {
  return json::object("t", type, "d", data).text;
}

// The event channel of each window, by label. Any thread may use it, and no send waits. A channel
// whose send fails is dropped.
class SubscriberRegistry {
 public:
  // Replaces the window's earlier channel.
  void subscribe(std::string label, platform::EventChannel channel);

  void broadcast(std::string_view event);
  void broadcast_except(std::string_view event, std::string_view label);
  void send_to(std::string_view label, std::string_view event);

  // For a window that is known to be gone.
  void remove(const std::string& label);

  // In ascending order.
  std::vector<std::string> labels() const;

 private:
  template <typename Wanted>
  void send_where(std::string_view event, Wanted wanted);

  mutable std::mutex mutex_;
  std::map<std::string, platform::EventChannel> channels_;
};

}  // namespace corvane::shell
