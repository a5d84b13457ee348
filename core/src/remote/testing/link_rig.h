#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/json.h"
#include "base/testing/stepped_clock.h"
#include "base/testing/temp_folder.h"
#include "bridge/outcome.h"
#include "engine/frame_slot.h"
#include "peer/testing/memory_link.h"
#include "remote/data_gate.h"
#include "remote/service.h"
#include "remote/wire/engineer_code.h"
#include "remote/wire/message.h"

namespace corvane::remote::testing {

// The events that one app's windows received, in order.
class EventLog {
 public:
  void add(std::string_view event);

  // The data of the next event of this type that `wanted` accepts; earlier ones are passed over.
  // Throws when none comes within 10 s.
  json::Value next(std::string_view type,
                   const std::function<bool(const json::Value&)>& wanted = {});
  // Every event so far, read or not.
  std::vector<std::string> all() const;
  // The same without this app's own "remote" status events.
  std::vector<std::string> all_but_status() const;

  // Until release(), a window that takes no event of `type`: whoever sends one waits, and it is
  // written down once it is let go.
  void hold(std::string_view type);
  void release();
  // Until exactly `count` senders wait; false when that takes longer than `within`.
  bool wait_for_waiting(size_t count, Milliseconds within = Milliseconds(10'000)) const;

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable added_;
  std::vector<std::string> events_;
  size_t read_ = 0;
  std::optional<std::string> held_;
  size_t waiting_ = 0;
};

// The waits before re-dials, written down instead of waited.
class PauseLog {
 public:
  void add(Milliseconds pause);
  std::vector<Milliseconds> all() const;
  // The first `count`; throws when they have not all come within 10 s.
  std::vector<Milliseconds> first(size_t count) const;

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable added_;
  std::vector<Milliseconds> pauses_;
};

// Quick refusals, and re-dials that wait for nothing but are written down.
Timing quick_timing(PauseLog& pauses);

// Endpoints of a memory network that a test can hold up and watch, for the moments that only the
// order of threads decides.
class WatchedEndpoints {
 public:
  explicit WatchedEndpoints(std::shared_ptr<peer::testing::MemoryNetwork> network);
  EndpointFactory factory() const;

  // The next endpoint to be opened waits until release_open().
  void hold_next_open();
  // Until the held open waits; false when that takes longer than 10 s.
  bool wait_for_held_open() const;
  void release_open();
  // Until every endpoint opened here has been let go of by everybody; false when that takes
  // longer than 10 s.
  bool wait_until_all_let_go() const;

  struct State;

 private:
  std::shared_ptr<State> state_;
};

// One app's side of the link, with its own data folder, windows and engine commands.
class LinkApp {
 public:
  explicit LinkApp(std::shared_ptr<peer::testing::MemoryNetwork> network,
                   std::function<void(Timing&)> adjust = {});
  // Over endpoints of another kind, such as the real link's.
  explicit LinkApp(EndpointFactory endpoints, std::function<void(Timing&)> adjust = {});

  std::vector<Milliseconds> pauses() const { return pause_log_.all(); }
  std::vector<Milliseconds> first_pauses(size_t count) const { return pause_log_.first(count); }
  // The next command sent to this app's engine; throws when none comes within 10 s.
  engine::Command next_command();
  // Where this app's engine takes its commands from.
  engine::CommandSender command_sender() const { return commands_.first; }

  // Empty over endpoints of another kind.
  std::shared_ptr<peer::testing::MemoryNetwork> network;
  corvane::testing::TempFolder folder;
  DataGate gate;
  engine::FrameSlot frames;
  EventLog events;

 private:
  PauseLog pause_log_;
  std::pair<Sender<engine::Command>, Receiver<engine::Command>> commands_ =
      make_channel<engine::Command>();
  EndpointFactory endpoints_;

 public:
  // What the service was made with.
  const ServiceOptions options;
  RemoteService service;
};

// An engineer's app written by hand, message by message.
struct RawEngineer {
  // Dials the driver of `code` and opens the stream; it waits on the network's clock.
  RawEngineer(peer::testing::MemoryNetwork& network, const std::string& code);
  // Dials from `endpoint`, an endpoint of the engineer protocol.
  RawEngineer(std::unique_ptr<peer::Endpoint> endpoint, const std::string& code,
              std::shared_ptr<const WaitClock> clock = steady_wait_clock());

  void send(wire::Kind kind, std::string_view payload);
  // Sends a hello with the code's own secret and this app's registry, unless given others.
  void hello(std::optional<std::string> secret = {}, std::optional<std::string> registry = {},
             std::string_view name = "Raw");
  // Throws when nothing comes within 10 s.
  wire::Message read(size_t max = wire::max_message);
  // Hello and accept.
  void join();
  Instant soon() const;

  std::shared_ptr<const WaitClock> clock;
  wire::EngineerCode code;
  std::unique_ptr<peer::Endpoint> endpoint;
  std::shared_ptr<peer::Connection> connection;
  std::shared_ptr<peer::Stream> stream;
};

// The driver's app written by hand: it accepts every hello.
struct RawDriver {
  // It waits on the network's clock.
  explicit RawDriver(peer::testing::MemoryNetwork& network);
  // On `endpoint`, an endpoint of the engineer protocol.
  explicit RawDriver(std::unique_ptr<peer::Endpoint> endpoint,
                     std::shared_ptr<const WaitClock> clock = steady_wait_clock());

  // Takes the next engineer in and answers its hello.
  void admit(std::string_view driver_name = "Raw driver");
  wire::Message read();
  Instant soon() const;

  std::shared_ptr<const WaitClock> clock;
  wire::Secret secret{};
  std::unique_ptr<peer::Endpoint> endpoint;
  std::string code;
  std::shared_ptr<peer::Connection> connection;
  std::shared_ptr<peer::Stream> stream;
};

// The test's patience, on `clock`.
Instant soon(const WaitClock& clock = *steady_wait_clock());

json::Value params(std::string_view text);
// A request's outcome as one line: the reply's JSON, "error: " and the error, or "(pass)".
std::string text_of(const bridge::MethodOutcome& outcome);

// Broadcasts `rounds` rounds of `per_round` copies of `event` from the driver, each round once
// `reading` has read the round before (or 10 s have passed), so that an engineer that keeps up
// never falls behind. Answers how many of them `reading` read.
int send_in_rounds(RemoteService& driver, RawEngineer& reading, std::string_view event, int rounds,
                   int per_round);

// Until the driver has registered `count` engineers, taking its engine commands meanwhile. An
// engineer reads its accept before the driver registers it, and only frames put after that reach
// it: the driver's engine, asked for its whole state once the engineer is in, publishes its newest
// frame again, but no engine answers in these tests. Throws when one takes longer than 10 s.
void wait_for_registrations(LinkApp& driver, int count);

// The frames that leave the driver for `reading` on the ticks of `clock`, which is the driver's
// and stands still. Once the driver lists `reading` (by its name "Raw") and the tick that a writer
// takes as it starts is behind, the driver publishes
// `ticks` bursts of `per_burst` frames (seq counting from 1, the first value the seq and every
// other 1.25), and after each burst the clock moves on by one frame period and the next frame is
// read. Then an event follows, and everything read up to it is answered: over a link that paces
// its frames, one frame per tick, each the newest of its burst, and then the event.
std::vector<wire::Message> frames_on_ticks(LinkApp& driver, corvane::testing::SteppedClock& clock,
                                           RawEngineer& reading, int ticks, int per_burst);
// "frame SEQ" for a frame, the payload for any other message.
std::vector<std::string> frames_and_events(const std::vector<wire::Message>& messages);

}  // namespace corvane::remote::testing
