/*
 * Runs one page's WebSocket on the calling thread, from the handshake to the closed socket.
 * Beast's asynchronous operations run on an io_context of the session's own, and run_until turns
 * each into a wait with a deadline. A session loops over two sources: texts that other threads
 * push to the mailbox, and messages from a read that is armed again after each one. Bytes from the
 * page pass through FrameLimitedSocket first, so an oversized frame surfaces as a read error and
 * ends the session.
 */
#include "overlay/page_socket.h"

#include <boost/asio/post.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket.hpp>

#include "base/scope_exit.h"
#include "overlay/socket_io.h"

namespace corvane::overlay {
namespace {

namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;

constexpr Milliseconds handshake_patience{5000};
constexpr Milliseconds close_patience{1000};
// A session with nothing to send and nothing received wakes this often to look at the stop flag.
constexpr Milliseconds idle_wait{17};

// The page's socket as the WebSocket layer reads it: a read fails once a frame from the page
// announces more than the limit.
class FrameLimitedSocket {
 public:
  using executor_type = Tcp::socket::executor_type;

  FrameLimitedSocket(Tcp::socket socket, uint64_t max_frame_bytes)
      : socket_(std::move(socket)), limit_(max_frame_bytes) {}

  executor_type get_executor() noexcept { return socket_.get_executor(); }
  Tcp::socket& next_layer() { return socket_; }

  template <typename Buffers, typename Token>
  auto async_read_some(const Buffers& buffers, Token&& token) {
    return asio::async_initiate<Token, void(beast::error_code, size_t)>(
        [this](auto handler, const Buffers& into) {
          // The buffers are copied into the completion handler because the bytes can be checked
          // only after the read has filled them.
          socket_.async_read_some(into, [this, into, handler = std::move(handler)](
                                            beast::error_code error, size_t count) mutable {
            if (!error && !takes(into, count)) {
              error = websocket::error::message_too_big;
            }
            std::move(handler)(error, count);
          });
        },
        token, buffers);
  }

  // Writes are not measured: the limit binds the page alone, and a reply may be longer than a
  // frame from the page.
  template <typename Buffers, typename Token>
  auto async_write_some(const Buffers& buffers, Token&& token) {
    return socket_.async_write_some(buffers, std::forward<Token>(token));
  }

 private:
  // Follows the first `count` bytes of `buffers`; false once a frame has gone past the limit.
  template <typename Buffers>
  bool takes(const Buffers& buffers, size_t count) {
    // A read can span several buffers: 10 bytes over pieces of 4 and 16 are followed as 4, then 6.
    // `take` stands left of `&&` so that limit_ sees each piece even after one has failed.
    bool within = true;
    for (auto piece = asio::buffer_sequence_begin(buffers);
         piece != asio::buffer_sequence_end(buffers) && count > 0; ++piece) {
      const asio::const_buffer bytes(*piece);
      const size_t size = std::min(count, bytes.size());
      within = limit_.take({static_cast<const char*>(bytes.data()), size}) && within;
      count -= size;
    }
    return within;
  }

  Tcp::socket socket_;
  FrameLimit limit_;
};

// How the WebSocket layer closes the socket underneath.
template <typename Handler>
void async_teardown(beast::role_type role, FrameLimitedSocket& socket, Handler&& handler) {
  // Beast finds this overload by argument-dependent lookup, so it must stay in the namespace of
  // FrameLimitedSocket.
  websocket::async_teardown(role, socket.next_layer(), std::forward<Handler>(handler));
}

// With close_frame the caller still sends a Close frame; with dropped the socket is just closed by
// the session's destructor.
enum class Ending { close_frame, dropped };

using IncomingBuffer = beast::basic_flat_buffer<MessageAllocator<char>>;

// One page's WebSocket. Only its own thread touches it.
class PageSession {
 public:
  PageSession(asio::io_context& io, Tcp::socket socket, const PageLimits& limits)
      : io_(io),
        stream_(std::move(socket), limits.max_frame_bytes),
        incoming_(limits.max_message_bytes, MessageAllocator<char>(std::make_shared<MessageAccount>(
                                                limits.message_budget, page_message_allowance))) {
    stream_.read_message_max(limits.max_message_bytes);
    // Each message goes out as one frame, however long.
    stream_.auto_fragment(false);
  }
  PageSession(const PageSession&) = delete;
  PageSession& operator=(const PageSession&) = delete;

  // Every handler has run when it returns.
  ~PageSession() {
    beast::error_code ignored;
    // Closing cancels the read that is still pending, whose handler uses this object. A stopped
    // io_context would return from run() at once, hence the restart before it.
    beast::get_lowest_layer(stream_).close(ignored);
    io_.restart();
    io_.run();
  }

  bool accept(const RequestHead& request) {
    bool done = false;
    beast::error_code failure;
    stream_.async_accept(request, [&](beast::error_code error) {
      failure = error;
      done = true;
    });
    return run_until(io_, done, SteadyClock::now() + handshake_patience) && !failure;
  }

  Ending run(PageHost& host, const std::atomic<bool>& stop, PageMailbox& mailbox) {
    // The waker may be called on a pushing thread, so it only posts; ready_ is then set on the
    // session's own thread. It captures this session, which the mailbox can outlive, so it is
    // taken out again on each way out of here.
    mailbox.set_waker([this] { asio::post(io_, [this] { ready_ = true; }); });
    const ScopeExit forget([&] { mailbox.set_waker({}); });
    arm_read();
    while (!stop) {
      const PageMailbox::Batch batch = mailbox.take({});
      // A closed mailbox ends the session at once: texts taken in the same batch are not sent.
      if (batch.closed) {
        return Ending::close_frame;
      }
      for (const SharedText& text : batch.texts) {
        if (!send(text)) {
          return Ending::dropped;
        }
      }
      // At most one message is answered per round, so pushed texts get their turn between
      // requests.
      if (read_done_ && !answer(host)) {
        return Ending::dropped;
      }
      if (batch.texts.empty() && !read_done_) {
        // A wake-up that already ran during the answer is wiped here, but its text waits in the
        // mailbox and the next take finds it after idle_wait at the latest.
        ready_ = false;
        std::ignore = run_until(io_, ready_, SteadyClock::now() + idle_wait);
      }
    }
    return Ending::close_frame;
  }

  void close() {
    bool done = false;
    // The close also waits for the page's own Close frame, so the wait is bounded; the destructor
    // closes the socket whatever came of it.
    stream_.async_close(websocket::close_code::none, [&](beast::error_code) { done = true; });
    std::ignore = run_until(io_, done, SteadyClock::now() + close_patience);
  }

 private:
  void arm_read() {
    read_done_ = false;
    stream_.async_read(incoming_, [this](beast::error_code error, size_t) {
      read_error_ = error;
      read_done_ = true;
      ready_ = true;
    });
  }

  bool send(const SharedText& text) {
    bool done = false;
    beast::error_code failure;
    stream_.text(true);
    // The buffer only refers to the text's bytes, so the handler holds a share of the text until
    // the write is over.
    stream_.async_write(asio::buffer(*text), [&, keep = text](beast::error_code error, size_t) {
      failure = error;
      done = true;
    });
    return run_until(io_, done, SteadyClock::now() + send_patience) && !failure;
  }

  // Answers the message that has arrived, if it is a request; false when the session must end.
  bool answer(PageHost& host) {
    if (read_error_) {
      return false;
    }
    // The kind and the text of the message are taken out before arm_read, since the next read
    // overwrites both.
    const bool is_text = stream_.got_text();
    const std::string message = beast::buffers_to_string(incoming_.data());
    incoming_.clear();
    // clear() keeps the memory. After a long message it is given back, and with it the share of
    // the common budget; a buffer within the allowance is kept for the next message.
    if (incoming_.capacity() > page_message_allowance) {
      incoming_.shrink_to_fit();
    }
    arm_read();
    if (!is_text) {
      return true;
    }
    std::optional<std::string> reply = host.answer(message);
    return !reply || send(std::make_shared<const std::string>(std::move(*reply)));
  }

  asio::io_context& io_;
  websocket::stream<FrameLimitedSocket> stream_;
  IncomingBuffer incoming_;
  bool read_done_ = false;
  // Set when a message has arrived or something was pushed.
  bool ready_ = false;
  beast::error_code read_error_;
};

}  // namespace

void serve_page_socket(Descriptor socket, const RequestHead& upgrade, PageHost& host,
                       const std::atomic<bool>& stop, const PageLimits& limits) {
  asio::io_context io(1);
  Tcp::socket stream(io);
  if (!adopt(stream, std::move(socket))) {
    return;
  }
  beast::error_code ignored;
  stream.set_option(Tcp::no_delay(true), ignored);
  PageSession session(io, std::move(stream), limits);
  const auto mailbox = std::make_shared<PageMailbox>();
  host.joined(mailbox);
  // Set up before the handshake, so a failed handshake also reaches `left`. Declared after
  // `session`, so `left` runs before the socket is closed.
  const ScopeExit leave([&] { host.left(*mailbox); });
  if (!session.accept(upgrade)) {
    return;
  }
  if (session.run(host, stop, *mailbox) == Ending::close_frame) {
    session.close();
  }
}

}  // namespace corvane::overlay
