#include "dev_server.h"

#include <deque>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include "assets/security_policy.h"
#include "base/text.h"
#include "bridge/params.h"

namespace corvane::devtools {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;

using asio::awaitable;
using asio::use_awaitable;
using asio::ip::tcp;
using HttpRequest = http::request<http::empty_body>;

// Room for the largest session file, escaped as a JSON string.
constexpr size_t max_message_bytes = size_t{256} * 1024 * 1024;

bool is_loopback_host(std::string_view host) {
  const std::string_view name = host.substr(0, host.find(':'));
  const std::string_view port = host.substr(std::min(host.size(), name.size() + 1));
  return (name == "127.0.0.1" || name == "localhost") && (port.empty() || is_ascii_digits(port));
}

// Any web page can aim a request at 127.0.0.1, and any host name can be made to resolve to it.
bool is_from_loopback(const HttpRequest& request) {
  constexpr std::string_view scheme = "http://";
  const std::string_view origin = request[http::field::origin];
  return is_loopback_host(request[http::field::host]) &&
         (origin.empty() ||
          (origin.starts_with(scheme) && is_loopback_host(origin.substr(scheme.size()))));
}

bool is_frame(std::string_view event) {
  return event.starts_with(R"({"t":"frame")");
}

std::string reply_message(const json::Value& id, const Result<std::string>& reply) {
  if (!reply) {
    return json::object("t", "reply", "id", id, "ok", false, "error", reply.error()).text;
  }
  return json::object("t", "reply", "id", id, "ok", true, "result", json::Raw{*reply}).text;
}

// One page's socket. Only the server's thread touches it.
class Page : public std::enable_shared_from_this<Page> {
 public:
  explicit Page(tcp::socket socket) : stream_(std::move(socket)) {
    stream_.read_message_max(max_message_bytes);
    stream_.auto_fragment(false);
  }

  awaitable<void> accept(const HttpRequest& request) {
    co_await stream_.async_accept(request, use_awaitable);
  }

  awaitable<std::string> receive() {
    beast::flat_buffer buffer;
    co_await stream_.async_read(buffer, use_awaitable);
    co_return beast::buffers_to_string(buffer.data());
  }

  // A page that falls behind misses frames, and nothing else.
  void send(std::string message) {
    if (outbox_.size() > 1 && is_frame(outbox_.back()) && is_frame(message)) {
      outbox_.pop_back();
    }
    outbox_.push_back(std::move(message));
    if (outbox_.size() == 1) {
      asio::co_spawn(stream_.get_executor(), drain(shared_from_this()), asio::detached);
    }
  }

 private:
  static awaitable<void> drain(std::shared_ptr<Page> page) {
    for (auto& outbox = page->outbox_; !outbox.empty(); outbox.pop_front()) {
      co_await page->stream_.async_write(asio::buffer(outbox.front()), use_awaitable);
    }
  }

  beast::websocket::stream<tcp::socket> stream_;
  std::deque<std::string> outbox_;
};

}  // namespace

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

  void stop() {
    io_.stop();
    thread_.join();
  }

 private:
  awaitable<void> accept_connections() {
    while (true) {
      tcp::socket socket = co_await acceptor_.async_accept(use_awaitable);
      asio::co_spawn(io_, serve_connection(std::move(socket)), asio::detached);
    }
  }

  // Ends by the exception of the read or write that fails.
  awaitable<void> serve_connection(tcp::socket socket) {
    socket.set_option(tcp::no_delay(true));
    beast::flat_buffer buffer;
    while (true) {
      HttpRequest request;
      co_await http::async_read(socket, buffer, request, use_awaitable);
      if (is_from_loopback(request) && beast::websocket::is_upgrade(request)) {
        co_return co_await serve_page(std::make_shared<Page>(std::move(socket)), request);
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

  awaitable<void> serve_page(std::shared_ptr<Page> page, const HttpRequest& request) {
    co_await page->accept(request);
    const std::string label = fmt::format("{}#{}", shell::main_label, ++pages_);
    subscribe(label, page);
    // However the socket ends, its window must stop counting as subscribed, or a data operation
    // would wait for it to save.
    try {
      while (true) {
        const std::string message = co_await page->receive();
        handle_message(label, page, json::parse(message).value_or(json::Value()));
      }
    } catch (...) {
      application_->shell().subscribers.remove(label);
    }
  }

  // Sends to a page from any thread.
  std::function<void(std::string)> sender(const std::weak_ptr<Page>& page) {
    return [this, page](std::string message) {
      asio::post(io_, [page, message = std::move(message)]() mutable {
        if (const auto open = page.lock()) {
          open->send(std::move(message));
        }
      });
    };
  }

  void subscribe(const std::string& label, const std::shared_ptr<Page>& page) {
    application_->handle_invoke({
        .window = label,
        .from_own_page = true,
        .command = "subscribe",
        .channel =
            [this, send = sender(page)](std::string_view event) {
              send(std::string(event));
              if (is_frame(event)) {
                application_->shell().frame_gate.ack_frame();
              }
              return true;
            },
        .respond = [](const Result<std::string>&) {},
    });
  }

  void handle_message(const std::string& label, const std::shared_ptr<Page>& page,
                      const json::Value& message) {
    auto respond = [send = sender(page), id = message["id"]](const Result<std::string>& reply) {
      send(reply_message(id, reply));
    };
    const std::string method = bridge::string_param(message, "method");
    if (method == "dev_dialog") {
      const std::string* const path = message["params"]["path"].as_string();
      platform_.answer_next_dialog(path ? std::optional<Path>(*path) : std::nullopt);
      return respond("null");
    }
    application_->handle_invoke({
        .window = label,
        .from_own_page = true,
        .command = "request",
        .method = method,
        .params = json::write(message["params"]),
        .respond = std::move(respond),
    });
  }

  platform::HeadlessPlatform& platform_;
  const assets::AssetTable& assets_;
  application::Application* application_ = nullptr;
  asio::io_context io_{1};
  asio::signal_set signals_{io_, SIGINT, SIGTERM};
  tcp::acceptor acceptor_{io_};
  int pages_ = 0;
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
