/*
 * Passes events to the windows' channels, with one mutex around each use of the map. The
 * broadcasts and send_to() differ only in the labels they pick; send_where() does the sending and
 * the dropping of failed channels.
 */
#include "shell/subscriber_registry.h"

namespace corvane::shell {

template <typename Wanted>
void SubscriberRegistry::send_where(std::string_view event, Wanted wanted) {
  const std::lock_guard lock(mutex_);
  // The label is tested first, so a channel that is not wanted is neither sent to nor erased. The
  // lock is held during the sends, so a channel must not call back into the registry.
  std::erase_if(channels_,
                [&](const auto& entry) { return wanted(entry.first) && !entry.second(event); });
}

void SubscriberRegistry::subscribe(std::string label, platform::EventChannel channel) {
  const std::lock_guard lock(mutex_);
  channels_.insert_or_assign(std::move(label), std::move(channel));
}

void SubscriberRegistry::broadcast(std::string_view event) {
  send_where(event, [](std::string_view) { return true; });
}

void SubscriberRegistry::broadcast_except(std::string_view event, std::string_view label) {
  send_where(event, [&](std::string_view window) { return window != label; });
}

void SubscriberRegistry::send_to(std::string_view label, std::string_view event) {
  send_where(event, [&](std::string_view window) { return window == label; });
}

void SubscriberRegistry::remove(const std::string& label) {
  const std::lock_guard lock(mutex_);
  channels_.erase(label);
}

// Returns copies, so a caller can send to each label without holding the lock, which send_to()
// takes itself.
std::vector<std::string> SubscriberRegistry::labels() const {
  const std::lock_guard lock(mutex_);
  std::vector<std::string> labels;
  for (const auto& [label, channel] : channels_) {
    labels.push_back(label);
  }
  return labels;
}

}  // namespace corvane::shell
