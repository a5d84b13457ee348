#include "dev_server.h"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket/rfc6455.hpp>

#include "assets/security_policy.h"
#include "base/descriptor.h"
#include "base/thread.h"
#include "bridge/params.h"
#include "overlay/admission.h"
#include "overlay/page_socket.h"
#include "overlay/reply.h"

namespace corvane::devtools {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;

using asio::awaitable;
using asio::use_awaitable;
using asio::ip::tcp;
using HttpRequest = http::request<http::empty_body>;

// Room for the largest session file, escaped as a JSON string. A browser may send a message of
// that size as one frame.
constexpr size_t max_message_bytes = size_t{256} * 1024 * 1024;

// The development page sends one such message at a time, and has a budget of its own for it: its
// buffer doubles to the largest size from half of it, and holds both for the moment of the copy.
overlay::PageLimits page_limits() {
  static const auto budget =
      std::make_shared<overlay::MessageBudget>(max_message_bytes + max_message_bytes / 2);
  return {.max_message_bytes = max_message_bytes,
          .max_frame_bytes = max_message_bytes,
          .message_budget = budget};
}

// Any web page can aim a request at 127.0.0.1, and any host name can be made to resolve to it.
// A page served on another port of this computer, as by a development server, may come in.
bool is_from_loopback(const HttpRequest& request) {
  const std::string_view origin = request[http::field::origin];
  return overlay::names_loopback(request[http::field::host], std::nullopt) &&
         (origin.empty() || overlay::is_loopback_origin(origin, std::nullopt));
}

bool is_frame(std::string_view event) {
  return event.starts_with(R"({"t":"frame")");
}

bridge::Reply as_reply(Result<std::string>&& reply) {
  if (!reply) {
    return fail(reply.error());
  }
  return json::Raw{std::move(*reply)};
}

// One socket's page: a subscribed main window whose frames are not paced. A page that falls behind
// misses frames, and nothing else.
class MainWindowPage : public overlay::PageHost {
 public:
  MainWindowPage(application::Application& application, platform::HeadlessPlatform& platform,
                 std::string label)
      : application_(application), platform_(platform), label_(std::move(label)) {}

  void joined(const std::shared_ptr<overlay::PageMailbox>& mailbox) override {
    mailbox_ = mailbox;
    application_.handle_invoke({
        .window = label_,
        .from_own_page = true,
        .command = "subscribe",
        .channel =
            [mailbox, &application = application_](std::string_view event) {
              const bool frame = is_frame(event);
              const bool open = mailbox->push(std::make_shared<const std::string>(event), frame);
              if (frame) {
                application.shell().frame_gate.ack_frame();
              }
              return open;
            },
        .respond = [](const Result<std::string>&) {},
    });
  }

  std::optional<std::string> answer(std::string_view text) override {
    const Result<json::Value> read = overlay::read_request(text);
    if (!read) {
      return read.error();
    }
    const json::Value& message = *read;
    const std::string method = bridge::string_param(message, "method");
    // Compared by name, not given a row: a row in the program's index would let a real window's
    // page choose what the next file dialog answers.
    if (method == "dev_dialog") {
      const std::string* const path = message["params"]["path"].as_string();
      platform_.answer_next_dialog(path ? std::optional<Path>(*path) : std::nullopt);
      return overlay::write_reply(message["id"], bridge::null_reply());
    }
    application_.handle_invoke({
        .window = label_,
        .from_own_page = true,
        .command = "request",
        .method = method,
        .params = json::write(message["params"]),
        .respond =
            [mailbox = mailbox_, id = message["id"]](Result<std::string> reply) {
              std::ignore = mailbox->push(std::make_shared<const std::string>(
                                              overlay::write_reply(id, as_reply(std::move(reply)))),
                                          false);
            },
    });
    return std::nullopt;
  }

  // However the socket ends, its window must stop counting as subscribed, or a data operation
  // would wait for it to save.
  void left(const overlay::PageMailbox&) override {
    application_.shell().subscribers.remove(label_);
  }

 private:
  application::Application& application_;
  platform::HeadlessPlatform& platform_;
  const std::string label_;
  std::shared_ptr<overlay::PageMailbox> mailbox_;
};

// The thread that serves one page's socket, and whether it has ended.
struct PageThread {
  std::shared_ptr<std::atomic<bool>> ended = std::make_shared<std::atomic<bool>>(false);
  Thread thread;
};

}  // namespace

// The overlay server's HTTP side is not borrowed: the development page wants the opposite of each
// of its choices. Any loopback origin of this computer may open the socket, as a development
// server of the page on another port does, where an overlay page must come from the server's own
// port. The page is the main window's, served with the development policy, which lets it connect
// to such a server; a browser keeps its connection for the next file, where the overlay server
// answers once and closes; and the overlay server lets in the home network with keys and cookies,
// which a server on 127.0.0.1 only has no use for. What the two share is the page's socket.
class DevServer::Impl {
 public:
  Impl(platform::HeadlessPlatform& platform, const assets::AssetTable& assets)
      : platform_(platform), assets_(assets) {}

  Result<uint16_t> listen(uint16_t port) {
    try {
      acceptor_ = tcp::acceptor(io_, {asio::ip::address_v4::loopback(), port});
      return acceptor_.local_endpoint().port();
    } catch (const boost::system::system_error& error) {
      return fail("cannot listen on port {}: {}", port, error.code().message());
    }
  }

  void start(application::Application& application) {
    application_ = &application;
    signals_.async_wait([this](auto, int) { platform_.quit(); });
    asio::co_spawn(io_, accept_connections(), asio::detached);
    thread_ = Thread("corvane-dev", [this] { io_.run(); });
  }

  // Each page's socket ends with a Close frame at the end of its round.
  void stop() {
    stopping_ = true;
    io_.stop();
    thread_.join();
    page_threads_.clear();
  }

 private:
  awaitable<void> accept_connections() {
    while (true) {
      tcp::socket socket = co_await acceptor_.async_accept(use_awaitable);
      asio::co_spawn(io_, serve_connection(std::move(socket)), asio::detached);
    }
  }

  // Ends by the exception of the read or write that fails, or when the socket becomes a page's.
  awaitable<void> serve_connection(tcp::socket socket) {
    socket.set_option(tcp::no_delay(true));
    beast::flat_buffer buffer;
    while (true) {
      HttpRequest request;
      co_await http::async_read(socket, buffer, request, use_awaitable);
      if (is_from_loopback(request) && beast::websocket::is_upgrade(request)) {
        serve_page(std::move(socket), request);
        co_return;
      }
      auto response = respond(request);
      response.prepare_payload();
      co_await http::async_write(socket, response, use_awaitable);
    }
  }

  http::response<http::vector_body<uint8_t>> respond(const HttpRequest& request) const {
    if (!is_from_loopback(request)) {
      return {http::status::forbidden, request.version()};
    }
    const std::string_view target = request.target();
    auto asset = assets_.resolve_asset(target.substr(0, target.find('?')));
    if (!asset || request.method() != http::verb::get) {
      return {http::status::not_found, request.version()};
    }
    http::response<http::vector_body<uint8_t>> response(http::status::ok, request.version());
    response.set(http::field::content_type, asset->content_type);
    if (asset->is_html()) {
      response.set("Content-Security-Policy",
                   content_security_policy(assets_, assets::PolicyKind::development));
    }
    response.body() = std::move(asset->bytes);
    return response;
  }

  // Hands the socket to a thread of its own, as the overlay server's pages have.
  void serve_page(tcp::socket socket, const HttpRequest& request) {
    std::erase_if(page_threads_, [](const PageThread& page) { return page.ended->load(); });
    auto page = std::make_unique<MainWindowPage>(*application_, platform_,
                                                 fmt::format("{}#{}", shell::main_label, ++pages_));
    PageThread& entry = page_threads_.emplace_back();
    entry.thread = Thread(
        "corvane-dev-page", [this, page = std::move(page), ended = entry.ended,
                             socket = Descriptor(socket.release()), upgrade = request]() mutable {
          overlay::serve_page_socket(std::move(socket), upgrade, *page, stopping_, page_limits());
          *ended = true;
        });
  }

  platform::HeadlessPlatform& platform_;
  const assets::AssetTable& assets_;
  application::Application* application_ = nullptr;
  std::atomic<bool> stopping_ = false;
  asio::io_context io_{1};
  asio::signal_set signals_{io_, SIGINT, SIGTERM};
  tcp::acceptor acceptor_{io_};
  int pages_ = 0;
  // Touched by the server's thread, and by stop() once that thread has ended.
  std::vector<PageThread> page_threads_;
  Thread thread_;
};

DevServer::DevServer(platform::HeadlessPlatform& platform, const assets::AssetTable& assets)
    : impl_(std::make_unique<Impl>(platform, assets)) {}

DevServer::~DevServer() = default;

Result<uint16_t> DevServer::listen(uint16_t port) {
  return impl_->listen(port);
}

ScopeExit<std::function<void()>> DevServer::serve(application::Application& application) {
  impl_->start(application);
  return ScopeExit<std::function<void()>>([this] { impl_->stop(); });
}

}  // namespace corvane::devtools
