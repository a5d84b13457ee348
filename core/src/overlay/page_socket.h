#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/message.hpp>

#include "base/descriptor.h"
#include "overlay/frame_limit.h"
#include "overlay/message_budget.h"
#include "overlay/page_mailbox.h"

// The page's WebSocket, wherever the page is served from: events and frames go out from a mailbox,
// and the page's requests {id, method, params} come in as text messages, each answered with one
// reply (overlay/reply.h). Binary messages are ignored.
namespace corvane::overlay {

// A request's head as the server that took the connection parsed it.
using RequestHead = boost::beast::http::request<boost::beast::http::empty_body>;

// What a page may send on its socket; a message may be longer than a frame, in several frames.
struct PageLimits {
  size_t max_message_bytes = size_t{64} * 1024 * 1024;
  uint64_t max_frame_bytes = overlay::max_frame_bytes;
  // What the message that a page is still sending draws on, with every other page's.
  std::shared_ptr<MessageBudget> message_budget = program_message_budget();
};

// The server's side of one page's socket. It is called on the socket's own thread only.
class PageHost {
 public:
  virtual ~PageHost() = default;

  // Before the page hears the handshake: from now on what reaches `mailbox` goes to the page, so
  // nothing pushed after the page saw its socket open is lost. Hold the mailbox for as long as
  // something may be pushed to it; pushing after the page has gone does nothing.
  virtual void joined(const std::shared_ptr<PageMailbox>& mailbox) = 0;
  // One text message of the page: the reply to send at once, or nothing when the reply will be
  // pushed to the mailbox later, from any thread.
  virtual std::optional<std::string> answer(std::string_view message) = 0;
  // Once, however the session ends, when `joined` was called.
  virtual void left(const PageMailbox& mailbox) = 0;
};

// Serves one page on `socket`, whose upgrade request the server has read and parsed as `upgrade`:
// the handshake, then rounds of sending what the mailbox holds and answering the page, until the
// page goes, a message breaks the limits, a write stalls, the mailbox is closed or `stop` is set.
// The last two end with a Close frame. Returns with the socket closed.
void serve_page_socket(Descriptor socket, const RequestHead& upgrade, PageHost& host,
                       const std::atomic<bool>& stop, const PageLimits& limits = {});

}  // namespace corvane::overlay
