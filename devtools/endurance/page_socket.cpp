/*
 * Keeps one WebSocket to the program, read and written on a single thread that runs the
 * io_context. Each message goes from read_next to take, which records a frame's packet id, a reply
 * or a lap notice under the mutex and wakes the waiting callers. request first registers an id,
 * then posts its text to that thread and waits in await until the reply fills the id's slot. When
 * a read fails, closed is set and the waits end early.
 */
#include "page_socket.h"

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <optional>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket.hpp>

#include "base/numbers.h"
#include "base/thread.h"
#include "normalized/slots.h"

namespace corvane::endurance {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using Tcp = asio::ip::tcp;

// A session event carries every lap of a long race.
constexpr size_t max_message_bytes = size_t{256} * 1024 * 1024;

// Matches only text with `t` as its first key and no spaces. Anything else goes through the JSON
// parser, where a frame would be dropped as an unknown type.
constexpr std::string_view frame_start = R"({"t":"frame")";

// Frames come at the rate of the packets, so their one value of interest is picked out of the text
// rather than parsed: the values are numbers and nulls, with nothing nested.
std::optional<int64_t> packet_id_of_frame(std::string_view frame) {
  constexpr std::string_view values_start = R"("v":[)";
  size_t at = frame.find(values_start);
  if (at == std::string_view::npos) {
    return std::nullopt;
  }
  at += values_start.size();
  // Passes one comma for each slot before the wanted one: were its index 2, `"v":[7,null,41]`
  // would lead to 41. Too few values give nullopt.
  for (size_t skipped = 0; skipped < slot::session_packet_id; ++skipped) {
    at = frame.find(',', at);
    if (at == std::string_view::npos) {
      return std::nullopt;
    }
    ++at;
  }
  // The bracket ends the value when it is the last in the array. Text that is not a number gives
  // nullopt, so the frame leaves the newest id as it was.
  const size_t end = frame.find_first_of(",]", at);
  const auto value = parse_number<double>(frame.substr(at, end - at));
  return value ? std::optional(saturate<int64_t>(*value)) : std::nullopt;
}

}  // namespace

// Once the thread runs, the stream, the buffer and the outbox belong to it alone. The fields from
// closed to notice_counts are shared and need the mutex.
struct PageSocket::Impl {
  asio::io_context io;
  websocket::stream<Tcp::socket> stream{io};
  beast::flat_buffer buffer;
  std::deque<std::string> outbox;  // Touched by the reading thread only.

  mutable std::mutex mutex;
  std::condition_variable changed;
  bool closed = false;
  int64_t next_request_id = 1;
  // An entry without a value is a request still waiting; an id without an entry has nobody waiting
  // for it.
  std::map<int64_t, std::optional<Result<json::Value>>> replies;
  int64_t newest_packet_id = 0;
  std::vector<LapNotice> notices;
  std::map<std::string, size_t, std::less<>> notice_counts;

  Thread thread;

  void read_next() {
    stream.async_read(buffer, [this](beast::error_code error, size_t) {
      // No further read is started, so closed stays true for good.
      if (error) {
        const std::scoped_lock lock(mutex);
        closed = true;
        changed.notify_all();
        return;
      }
      take(beast::buffers_to_string(buffer.data()));
      // async_read appends to the buffer, so without this the next message would come with the old
      // one in front of it.
      buffer.clear();
      read_next();
    });
  }

  void write_next() {
    stream.text(true);
    // The write refers to the string's memory, so the string stays in the queue until the handler
    // runs. A WebSocket stream allows one text write at a time, hence the chain through the
    // handler.
    stream.async_write(asio::buffer(outbox.front()), [this](beast::error_code error, size_t) {
      outbox.pop_front();
      if (!error && !outbox.empty()) {
        write_next();
      }
    });
  }

  void send(std::string text) {
    // Posting moves the work to the reading thread, which is why the outbox needs no lock. A size
    // of 1 means that no write is under way; otherwise the handler of the current one goes on to
    // this text.
    asio::post(io, [this, text = std::move(text)]() mutable {
      outbox.push_back(std::move(text));
      if (outbox.size() == 1) {
        write_next();
      }
    });
  }

  void take(std::string_view message) {
    if (message.starts_with(frame_start)) {
      if (const auto packet_id = packet_id_of_frame(message)) {
        const std::scoped_lock lock(mutex);
        // The max keeps the id from going back if an older frame comes later.
        newest_packet_id = std::max(newest_packet_id, *packet_id);
        changed.notify_all();
      }
      return;
    }
    const auto event = json::parse(message);
    if (!event) {
      return;
    }
    const json::Value& type = (*event)["t"];
    if (type == "reply") {
      take_reply(*event);
    } else if (type == "notice" && (*event)["d"]["kind"] == "persistence") {
      take_persistence((*event)["d"]);
    }
  }

  void take_reply(const json::Value& reply) {
    const auto id = reply["id"].as_int64();
    const std::scoped_lock lock(mutex);
    const auto waiting = id ? replies.find(*id) : replies.end();
    // A reply that comes after its request gave up finds no entry and is dropped.
    if (waiting == replies.end()) {
      return;
    }
    if (reply["ok"] == true) {
      waiting->second = reply["result"];
    } else {
      const std::string* error = reply["error"].as_string();
      waiting->second = fail(error ? *error : "the reply holds no error text");
    }
    changed.notify_all();
  }

  void take_persistence(const json::Value& notice) {
    const std::string* lap_id = notice["lapId"].as_string();
    if (!lap_id) {
      return;
    }
    LapNotice lap{.lap_id = *lap_id};
    // A field that is absent or not a string stays empty; only the lap id is required.
    for (auto [field, text] : {std::pair{"sessionId", &lap.session_id},
                               std::pair{"state", &lap.state}, std::pair{"detail", &lap.detail}}) {
      if (const std::string* value = notice[field].as_string()) {
        *text = *value;
      }
    }
    const std::scoped_lock lock(mutex);
    // Counted before the move below empties lap. The counts remain when take_lap_notices clears
    // the list.
    ++notice_counts[lap.state];
    notices.push_back(std::move(lap));
    changed.notify_all();
  }

  template <typename Done>
  bool await(Milliseconds patience, Done done) {
    std::unique_lock lock(mutex);
    // The second done() tells success from a closed socket, and still succeeds if the condition
    // was met before the close. The condition runs with the mutex held, so it must not lock it
    // again.
    return changed.wait_for(lock, patience, [&] { return done() || closed; }) && done();
  }
};

PageSocket::PageSocket(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

PageSocket::~PageSocket() {
  // Stopping makes run() return without a closing handshake. The join must come before Impl is
  // destroyed, since the handlers use its members.
  impl_->io.stop();
  impl_->thread.join();
}

Result<std::unique_ptr<PageSocket>> PageSocket::open(uint16_t port) {
  auto impl = std::make_unique<Impl>();
  beast::error_code error;
  const Tcp::endpoint program(asio::ip::address_v4::loopback(), port);
  impl->stream.next_layer().connect(program, error);
  if (!error) {
    // Beast's default limit is far lower, and a message over the limit fails the read and so ends
    // the connection.
    impl->stream.read_message_max(max_message_bytes);
    impl->stream.handshake("127.0.0.1:" + std::to_string(port), "/", error);
  }
  if (error) {
    return fail("cannot open the program's WebSocket: {}", error.message());
  }
  Impl& socket = *impl;
  // The first read is queued before the thread starts, as run() returns at once when it has no
  // work. The thread's reference stays valid because moving the unique_ptr does not move the Impl.
  socket.read_next();
  socket.thread = Thread("page-socket", [&socket] { socket.io.run(); });
  return std::unique_ptr<PageSocket>(new PageSocket(std::move(impl)));
}

Result<json::Value> PageSocket::request(std::string_view method, const json::Value& params,
                                        Milliseconds patience) {
  int64_t id = 0;
  {
    const std::scoped_lock lock(impl_->mutex);
    id = impl_->next_request_id++;
    // Creates the empty slot before sending; a reply that came first would otherwise be dropped.
    impl_->replies[id];
  }
  impl_->send(json::object("id", id, "method", method, "params", params).text);
  const bool answered = impl_->await(patience, [&] { return impl_->replies[id].has_value(); });
  const std::scoped_lock lock(impl_->mutex);
  // Takes the entry out whether or not it was answered, so requests that time out leave nothing
  // behind.
  const auto reply = impl_->replies.extract(id);
  if (!answered) {
    return fail("no reply to {} within {} ms", method, patience.count());
  }
  return *reply.mapped();
}

int64_t PageSocket::newest_packet_id() const {
  const std::scoped_lock lock(impl_->mutex);
  return impl_->newest_packet_id;
}

bool PageSocket::await_packet(int64_t packet_id, Milliseconds patience) {
  return impl_->await(patience, [&] { return impl_->newest_packet_id >= packet_id; });
}

std::vector<LapNotice> PageSocket::take_lap_notices() {
  const std::scoped_lock lock(impl_->mutex);
  return std::exchange(impl_->notices, {});
}

bool PageSocket::await_lap_notices(std::string_view state, size_t count, Milliseconds patience) {
  return impl_->await(patience, [&] {
    const auto counted = impl_->notice_counts.find(state);
    return counted != impl_->notice_counts.end() && counted->second >= count;
  });
}

size_t PageSocket::lap_notices_seen(std::string_view state) const {
  const std::scoped_lock lock(impl_->mutex);
  const auto counted = impl_->notice_counts.find(state);
  return counted == impl_->notice_counts.end() ? 0 : counted->second;
}

}  // namespace corvane::endurance
