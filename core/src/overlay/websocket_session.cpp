#include "overlay/websocket_session.h"

#include <boost/beast/websocket/rfc6455.hpp>

#include "logging/log.h"
#include "overlay/page_requests.h"
#include "overlay/response.h"

namespace corvane::overlay {
namespace {

namespace http = boost::beast::http;

constexpr logging::Target logger("corvane_core::overlay");

constexpr size_t max_key_length = 24;

// What the WebSocket layer would refuse; such a request gets no answer at all.
bool is_valid_upgrade(const RequestHead& request) {
  const std::string_view key = request[http::field::sec_websocket_key];
  return boost::beast::websocket::is_upgrade(request) &&
         request[http::field::sec_websocket_version] == "13" && !key.empty() &&
         key.size() <= max_key_length;
}

// An overlay page: a client of the server's broadcasts, asking only what overlay pages may ask.
class OverlayPage : public PageHost {
 public:
  explicit OverlayPage(ConnectionHost& host) : host_(host) {}

  // The page counts as a client before it hears the handshake, so that nothing broadcast after
  // the page saw its connection open is lost; the mailbox holds it until the session runs.
  void joined(const std::shared_ptr<PageMailbox>& mailbox) override {
    host_.add_client(mailbox);
    host_.request_snapshot();
  }

  std::optional<std::string> answer(std::string_view message) override {
    return answer_page_request(message, host_.requests());
  }

  // A client that the server closed is already out of its list.
  void left(const PageMailbox& mailbox) override { host_.remove_client(mailbox); }

 private:
  ConnectionHost& host_;
};

}  // namespace

void websocket_session(asio::io_context& io, Tcp::socket socket, const RequestHead& request,
                       ConnectionHost& host, const std::shared_ptr<Running>& running,
                       const LanAdmission* lan) {
  if (!is_valid_upgrade(request)) {
    return;
  }
  const auto origin = first_field(request, http::field::origin);
  if (!origin_allowed(origin, running->port, lan)) {
    logger.warn("overlay: refused a page from {}", describe_origin(origin));
    return answer_and_close(io, socket, origin_refusal);
  }
  OverlayPage page(host);
  serve_page_socket(Descriptor(socket.release()), request, page, running->stop);
}

}  // namespace corvane::overlay
