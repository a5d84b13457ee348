/*
 * Gives tests both ends of the link: whole apps around a real service, and hand-written peers that
 * speak the wire protocol message by message. Service threads put events and pauses into logs
 * guarded by a mutex, and the test thread waits on those logs instead of sleeping. Watched
 * endpoints add a hold on opening and a count of living endpoints. The frame helpers at the end
 * depend on a strict order of marks, bursts and clock steps.
 */
#include "remote/testing/link_rig.h"

#include <algorithm>
#include <stdexcept>
#include <variant>

#include "base/testing/results.h"
#include "base/thread.h"
#include "remote/registry_fingerprint.h"
#include "remote/wire/frame_codec.h"

namespace corvane::remote::testing {

using namespace std::chrono_literals;
using corvane::testing::must;

// An upper bound, not a delay: a wait ends as soon as its condition holds, so only a failing test
// spends the full time.
constexpr auto patience = 10s;

Instant soon(const WaitClock& clock) {
  return clock.now() + patience;
}

// A sender of the held type blocks here before its event is stored. Waiting gives up the mutex, so
// events of other types are still logged meanwhile and can end up ahead of the held one.
void EventLog::add(std::string_view event) {
  {
    std::unique_lock lock(mutex_);
    if (held_) {
      // Text that does not parse falls back to a default value, which has no type to match, so it
      // is logged without being held.
      const json::Value parsed = json::parse(event).value_or(json::Value());
      if (const std::string* type = parsed["t"].as_string(); type && *type == *held_) {
        ++waiting_;
        // Tells `wait_for_waiting` that the count has changed. One condition variable serves
        // readers, held senders and that wait, so each change has to notify all of them.
        added_.notify_all();
        added_.wait(lock, [this] { return !held_; });
        --waiting_;
      }
    }
    events_.emplace_back(event);
  }
  added_.notify_all();
}

void EventLog::hold(std::string_view type) {
  const std::lock_guard lock(mutex_);
  held_ = std::string(type);
}

void EventLog::release() {
  {
    const std::lock_guard lock(mutex_);
    held_.reset();
  }
  added_.notify_all();
}

bool EventLog::wait_for_waiting(size_t count, Milliseconds within) const {
  std::unique_lock lock(mutex_);
  return added_.wait_for(lock, within, [&] { return waiting_ == count; });
}

// The read position moves past every event looked at, whether it matched or not. After events A
// and B, asking for B also uses up A, and a later call for A waits for a new one. `wanted` runs
// with the mutex held, so it must not call back into this log.
json::Value EventLog::next(std::string_view type,
                           const std::function<bool(const json::Value&)>& wanted) {
  std::unique_lock lock(mutex_);
  // The deadline is set once, on the real steady clock, so unrelated events do not extend the wait
  // and a stepped clock does not affect it.
  const Instant deadline = SteadyClock::now() + patience;
  while (true) {
    while (read_ < events_.size()) {
      const json::Value event = json::parse(events_[read_++]).value_or(json::Value());
      if (event["t"].as_string() && *event["t"].as_string() == type &&
          (!wanted || wanted(event["d"]))) {
        return event["d"];
      }
    }
    if (added_.wait_until(lock, deadline) == std::cv_status::timeout) {
      throw std::runtime_error(fmt::format("no {} event came", type));
    }
  }
}

std::vector<std::string> EventLog::all() const {
  const std::lock_guard lock(mutex_);
  return events_;
}

// Matches on the end of the text, which works because "t" follows "d" in a status event. An event
// with "t" written first would stay in the list.
std::vector<std::string> EventLog::all_but_status() const {
  std::vector<std::string> events = all();
  std::erase_if(events,
                [](const std::string& event) { return event.ends_with(R"("t":"remote"})"); });
  return events;
}

json::Value params(std::string_view text) {
  return must(json::parse(text));
}

std::string text_of(const bridge::MethodOutcome& outcome) {
  if (!outcome) {
    return "(pass)";
  }
  return *outcome ? outcome->value().text : "error: " + outcome->error();
}

void PauseLog::add(Milliseconds pause) {
  {
    const std::lock_guard lock(mutex_);
    pauses_.push_back(pause);
  }
  added_.notify_all();
}

std::vector<Milliseconds> PauseLog::all() const {
  const std::lock_guard lock(mutex_);
  return pauses_;
}

// A count of 0 is met at once and gives an empty list. Pauses beyond `count` are left out, even
// when they are already logged.
std::vector<Milliseconds> PauseLog::first(size_t count) const {
  std::unique_lock lock(mutex_);
  if (!added_.wait_for(lock, patience, [&] { return pauses_.size() >= count; })) {
    throw std::runtime_error(fmt::format("fewer than {} pauses came", count));
  }
  return {pauses_.begin(), pauses_.begin() + static_cast<std::ptrdiff_t>(count)};
}

// The pause function returns at once and keeps a reference to `pauses`, so the log must outlive
// every copy of this timing.
Timing quick_timing(PauseLog& pauses) {
  Timing timing;
  timing.refusal_linger = 20ms;
  timing.endpoint_close_delay = 0ms;
  timing.pause = [&pauses](Milliseconds wait, const StopFlag&) { pauses.add(wait); };
  return timing;
}

namespace {

// Runs while `app` is still being constructed. The options keep pointers and references to its
// members, so the folder, gate, frame slot, event log and pause log must be declared before
// `options` in LinkApp.
ServiceOptions link_options(LinkApp& app, EndpointFactory endpoints, PauseLog& pauses,
                            const std::function<void(Timing&)>& adjust) {
  ServiceOptions options{
      .data_dir = app.folder.path(),
      .sink = [&app](std::string_view event) { app.events.add(event); },
      .frames = &app.frames,
      .gate = &app.gate,
      .endpoints = std::move(endpoints),
      .timing = quick_timing(pauses),
  };
  // Runs last, so a test can override the quick values as well as the untouched ones.
  if (adjust) {
    adjust(options.timing);
  }
  return options;
}

}  // namespace

// Shared by the factory and by each endpoint it opened, so it stays valid even when those outlive
// the WatchedEndpoints object.
struct WatchedEndpoints::State {
  std::shared_ptr<peer::testing::MemoryNetwork> network;
  mutable std::mutex mutex;
  std::condition_variable changed;
  bool hold_next = false;
  bool waiting = false;
  size_t alive = 0;
};

namespace {

class WatchedEndpoint final : public peer::Endpoint {
 public:
  WatchedEndpoint(std::unique_ptr<peer::Endpoint> inner,
                  std::shared_ptr<WatchedEndpoints::State> state)
      : inner_(std::move(inner)), state_(std::move(state)) {}
  // The inner endpoint is destroyed before the count drops, so a count of 0 means that the wrapped
  // endpoints are really gone. The mutex is not held during that destruction, which may take time.
  ~WatchedEndpoint() override {
    inner_.reset();
    {
      const std::lock_guard lock(state_->mutex);
      --state_->alive;
    }
    state_->changed.notify_all();
  }

  std::string address() const override { return inner_->address(); }
  std::string key() const override { return inner_->key(); }
  Result<std::unique_ptr<peer::Connection>> dial(std::string_view address,
                                                 Instant deadline) override {
    return inner_->dial(address, deadline);
  }
  Result<std::unique_ptr<peer::Connection>> accept(Instant deadline) override {
    return inner_->accept(deadline);
  }
  void close() override { inner_->close(); }

 private:
  std::unique_ptr<peer::Endpoint> inner_;
  std::shared_ptr<WatchedEndpoints::State> state_;
};

}  // namespace

WatchedEndpoints::WatchedEndpoints(std::shared_ptr<peer::testing::MemoryNetwork> network)
    : state_(std::make_shared<State>()) {
  state_->network = std::move(network);
}

EndpointFactory WatchedEndpoints::factory() const {
  return
      [state = state_](peer::EndpointOptions options) -> Result<std::unique_ptr<peer::Endpoint>> {
        {
          std::unique_lock lock(state->mutex);
          // The exchange clears the request, so one call of `hold_next_open` holds up one open and
          // later ones go straight through.
          if (std::exchange(state->hold_next, false)) {
            state->waiting = true;
            state->changed.notify_all();
            // `waiting` works both ways: set here, it tells the test that the open is held, and
            // cleared by `release_open`, it lets the open go on.
            state->changed.wait(lock, [&] { return !state->waiting; });
          }
        }
        // Opens without the mutex. A failed open returns here and is never counted, so it needs no
        // matching decrement.
        auto endpoint = TRY(state->network->open(std::move(options)));
        const std::lock_guard lock(state->mutex);
        ++state->alive;
        return std::make_unique<WatchedEndpoint>(std::move(endpoint), state);
      };
}

void WatchedEndpoints::hold_next_open() {
  const std::lock_guard lock(state_->mutex);
  state_->hold_next = true;
}

bool WatchedEndpoints::wait_for_held_open() const {
  std::unique_lock lock(state_->mutex);
  return state_->changed.wait_for(lock, patience, [&] { return state_->waiting; });
}

void WatchedEndpoints::release_open() {
  {
    const std::lock_guard lock(state_->mutex);
    state_->waiting = false;
  }
  state_->changed.notify_all();
}

// Also true at once when nothing has been opened yet, so a test should first make sure that the
// endpoint it cares about exists.
bool WatchedEndpoints::wait_until_all_let_go() const {
  std::unique_lock lock(state_->mutex);
  return state_->changed.wait_for(lock, patience, [&] { return state_->alive == 0; });
}

// The members are initialised in the order of their declaration: `service` comes last because it
// starts from `options`, which in turn needs the endpoints and logs. The endpoint factory captures
// `this->network`, since the parameter of the same name has already been moved from.
LinkApp::LinkApp(std::shared_ptr<peer::testing::MemoryNetwork> network,
                 std::function<void(Timing&)> adjust)
    : network(std::move(network)),
      endpoints_([network = this->network](peer::EndpointOptions endpoint) {
        return network->open(std::move(endpoint));
      }),
      options(link_options(*this, endpoints_, pause_log_, adjust)),
      service(options) {
  service.set_command_sender(commands_.first);
}

LinkApp::LinkApp(EndpointFactory endpoints, std::function<void(Timing&)> adjust)
    : endpoints_(std::move(endpoints)),
      options(link_options(*this, endpoints_, pause_log_, adjust)),
      service(options) {
  service.set_command_sender(commands_.first);
}

engine::Command LinkApp::next_command() {
  auto command = commands_.second.receive_for(patience);
  if (!command) {
    throw std::runtime_error("no engine command came");
  }
  return std::move(*command);
}

RawEngineer::RawEngineer(peer::testing::MemoryNetwork& network, const std::string& code_text)
    : RawEngineer(must(network.open({.alpn = std::string(wire::protocol_name)})), code_text,
                  network.clock()) {}

// The declaration order of the members matters here: `soon()` reads `clock`, the dial needs both
// `code` and `endpoint`, and the stream needs the connection.
RawEngineer::RawEngineer(std::unique_ptr<peer::Endpoint> from, const std::string& code_text,
                         std::shared_ptr<const WaitClock> waits_on)
    : clock(std::move(waits_on)),
      code(must(wire::parse_engineer_code(code_text))),
      endpoint(std::move(from)),
      connection(must(endpoint->dial(code.address, soon()))),
      stream(must(connection->open_stream(soon()))) {}

void RawEngineer::send(wire::Kind kind, std::string_view payload) {
  must(wire::write_message(*stream, wire::frame_message(kind, payload), soon()));
}

// An argument left empty gets the value that a matching app would send, so a test for a refusal
// replaces just the one it wants to be wrong.
void RawEngineer::hello(std::optional<std::string> secret, std::optional<std::string> registry,
                        std::string_view name) {
  send(wire::Kind::hello, json::object("appVersion", wire::app_version, "name", name, "registry",
                                       registry.value_or(registry_fingerprint()), "secret",
                                       secret.value_or(wire::encode_base32(code.secret)))
                              .text);
}

wire::Message RawEngineer::read(size_t max) {
  return must(wire::read_message(*stream, max, soon()));
}

// Anything but an accept throws with the answer's payload, so the reason for a refusal shows in
// the test's output.
void RawEngineer::join() {
  hello();
  const wire::Message answer = read(wire::max_first_message);
  if (answer.kind != static_cast<uint8_t>(wire::Kind::accept)) {
    throw std::runtime_error("refused: " + answer.payload);
  }
}

RawDriver::RawDriver(peer::testing::MemoryNetwork& network)
    : RawDriver(must(network.open({.alpn = std::string(wire::protocol_name)})), network.clock()) {}

RawDriver::RawDriver(std::unique_ptr<peer::Endpoint> from,
                     std::shared_ptr<const WaitClock> waits_on)
    : clock(std::move(waits_on)), endpoint(std::move(from)) {
  secret.fill(0x5a);
  // Made in the body because the code contains the endpoint's address, which is known once the
  // endpoint is in place.
  code = wire::format_engineer_code(secret, endpoint->address());
}

// The connection and stream stay in the members, so `read` goes on with the same engineer
// afterwards. A second call replaces them with the next engineer's.
void RawDriver::admit(std::string_view driver_name) {
  connection = must(endpoint->accept(soon()));
  stream = must(connection->accept_stream(soon()));
  const wire::Message hello = read();
  if (hello.kind != static_cast<uint8_t>(wire::Kind::hello)) {
    throw std::runtime_error("no hello");
  }
  must(wire::write_message(
      *stream,
      wire::frame_message(
          wire::Kind::accept,
          json::object("appVersion", wire::app_version, "driver", driver_name).text),
      soon()));
}

// The qualified name is needed: inside the struct, plain `soon` would find this member and not the
// free function.
Instant RawEngineer::soon() const {
  return testing::soon(*clock);
}

Instant RawDriver::soon() const {
  return testing::soon(*clock);
}

wire::Message RawDriver::read() {
  return must(wire::read_message(*stream, wire::max_message, soon()));
}

// The reader thread counts arrivals while this thread sends. The target is cumulative: with 3
// rounds of 4 events, the waits are for 4, 8 and 12 received.
int send_in_rounds(RemoteService& driver, RawEngineer& reading, std::string_view event, int rounds,
                   int per_round) {
  const int events = rounds * per_round;
  std::mutex mutex;
  std::condition_variable read_one;
  int received = 0;
  Thread reader("reader", [&] {
    for (int count = 0; count < events;) {
      // Other kinds of message are read and dropped without being counted.
      if (reading.read().kind == static_cast<uint8_t>(wire::Kind::event)) {
        {
          const std::lock_guard lock(mutex);
          // `count` belongs to the reader alone; `received` is the copy that the sending thread
          // may look at under the mutex.
          received = ++count;
        }
        read_one.notify_one();
      }
    }
  });
  for (int round = 1; round <= rounds; ++round) {
    for (int i = 0; i < per_round; ++i) {
      driver.broadcast_event(event);
    }
    std::unique_lock lock(mutex);
    // The result is ignored on purpose of the loop: a round that is not read in time does not stop
    // the next one from being sent.
    read_one.wait_for(lock, patience, [&] { return received >= round * per_round; });
  }
  reader.join();
  const std::lock_guard lock(mutex);
  return received;
}

namespace {

// Compared with received payloads byte for byte, so it has to arrive exactly as it was broadcast.
constexpr std::string_view tick_mark = R"({"d":null,"t":"mark"})";

// Appends everything it reads to `messages`, the match included. It returns a copy, which stays
// valid when the vector grows later.
wire::Message read_until(RawEngineer& reading, wire::Kind kind,
                         std::vector<wire::Message>& messages) {
  while (true) {
    messages.push_back(reading.read());
    if (messages.back().kind == static_cast<uint8_t>(kind)) {
      return messages.back();
    }
  }
}

}  // namespace

void wait_for_registrations(LinkApp& driver, int count) {
  for (int registered = 0; registered < count;) {
    // A snapshot request stands for one registered engineer. Other commands are taken out of the
    // channel and dropped, so a test cannot look for them afterwards.
    registered += std::holds_alternative<engine::RequestSnapshot>(driver.next_command()) ? 1 : 0;
  }
}

std::vector<wire::Message> frames_on_ticks(LinkApp& driver, corvane::testing::SteppedClock& clock,
                                           RawEngineer& reading, int ticks, int per_burst) {
  // Events reach the engineers that the driver lists.
  driver.events.next("remote", [](const json::Value& status) {
    const json::Array* engineers = status["engineers"].as_array();
    return engineers && std::ranges::any_of(*engineers, [](const json::Value& engineer) {
             return engineer["name"] == "Raw";
           });
  });
  // A writer takes its first tick before a message that is queued behind another: once the second
  // of two marks is read, that tick is past, and no frame leaves until the clock moves.
  std::vector<wire::Message> before;
  driver.service.broadcast_event(tick_mark);
  driver.service.broadcast_event(tick_mark);
  for (int marks = 0; marks < 2;) {
    // Other events may arrive between the marks; they are skipped, and `before` is thrown away so
    // that the answer starts with the first burst.
    marks += read_until(reading, wire::Kind::event, before).payload == tick_mark ? 1 : 0;
  }
  std::vector<wire::Message> messages;
  engine::TelemetryFrame frame;
  frame.values.fill(1.25);
  for (int tick = 0; tick < ticks; ++tick) {
    for (int i = 0; i < per_burst; ++i) {
      // The seq runs on across bursts: with 2 ticks of 3 frames, the bursts are 1 to 3 and 4 to 6,
      // so a paced link delivers frames 3 and 6.
      ++frame.seq;
      frame.values[0] = static_cast<double>(frame.seq);
      driver.service.publish_frame(frame);
    }
    // The whole burst must be published before the clock moves, and the clock must move before the
    // read, which would otherwise wait for a frame that is not due.
    clock.move_on(driver.options.timing.frame_period);
    read_until(reading, wire::Kind::frame, messages);
  }
  driver.service.broadcast_event(tick_mark);
  // Collects whatever is still ahead of the next event, so a surplus frame would show up in the
  // answer instead of going unnoticed.
  read_until(reading, wire::Kind::event, messages);
  return messages;
}

// Gives one line per message, in order. A frame that cannot be decoded gets a line of its own, so
// it still shows in a comparison.
std::vector<std::string> frames_and_events(const std::vector<wire::Message>& messages) {
  wire::FrameDecoder decoder;
  std::vector<std::string> described;
  for (const wire::Message& message : messages) {
    if (message.kind != static_cast<uint8_t>(wire::Kind::frame)) {
      described.push_back(message.payload);
    } else if (const auto fields = wire::decode_frame(decoder, message.payload)) {
      described.push_back(fmt::format("frame {}", fields->seq));
    } else {
      described.push_back("unreadable frame");
    }
  }
  return described;
}

}  // namespace corvane::remote::testing
