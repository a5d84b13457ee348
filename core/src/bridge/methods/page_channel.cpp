/*
 * Passes a page's flush results and frame acknowledgements to its PageChannel, and lists the names
 * that are known but unavailable. Both handlers reply with null, since the page waits for no
 * value.
 */
#include "bridge/page_channel.h"

#include "bridge/method.h"

namespace corvane::bridge {
namespace {

Reply flushed(PageChannel& channel, const WindowCall& call) {
  // Tests whether the id is present, not its value, so id 0 is reported too. A request without a
  // usable id changes nothing.
  if (const auto request_id = call.params["requestId"].as_uint64()) {
    channel.flushed(call.window, *request_id, flag_param(call.params, "ok"));
  }
  return null_reply();
}

Reply frame_ack(PageChannel& channel, const WindowCall&) {
  channel.frame_drawn();
  return null_reply();
}

using enum WhileFollowing;
using enum ForOverlay;
using enum Tier;

constexpr auto page_rows = std::to_array<HostMethod<PageChannel>>({
    {"flushed", flushed, shell, local, denied},
    {"frame_ack", frame_ack, shell, local, ignored},
});

constexpr auto unavailable_rows = std::to_array<UnavailableName>({
    UnavailableName("channels"),
});

}  // namespace

constinit const MethodGroup page_channel_methods = page_rows;
constinit const MethodGroup unavailable_methods = unavailable_rows;

}  // namespace corvane::bridge
