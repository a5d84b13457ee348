/*
 * Passes each call as a message to a worker thread, which owns the open file and handles messages
 * in order. Failures come back over a second channel, and the worker also keeps the latest outcome
 * for `stop_and_wait`. After a failure there is no writer, so packets and frames are dropped until
 * the next `Start`. Closing the message channel is the signal for the worker to finish its file
 * and end.
 */
#include "recorder/recorder.h"

#include "logging/log.h"
#include "recorder/sample_codec.h"
#include "recorder/writer.h"

namespace corvane::recorder {
namespace {

constexpr logging::Target logger("corvane_core::recorder");

}  // namespace

// The thread's side of the recorder: it alone touches the file.
class Recorder::Worker {
 public:
  explicit Worker(Sender<RecordingFailure> failures) : failures_(std::move(failures)) {}

  // A message that throws ends its recording unfinished, not the thread: later ones still work.
  void run(Receiver<Message> messages) {
    // Yields nothing once the recorder has dropped its sender and the queue is empty.
    while (auto message = messages.receive()) {
      if (!run_guarded("gt7-recorder",
                       [&] { std::visit([this](auto& request) { handle(request); }, *message); })) {
        give_up("recording write failed");
      }
    }
    run_guarded("gt7-recorder", [this] { finish(); });
  }

 private:
  void handle(Start& start) {
    // Must come before `path_` changes, so that a failure to finish is reported with the old
    // file's path.
    finish();
    path_ = std::move(start.path);
    auto writer = RecordingWriter::create(path_, start.meta);
    if (!writer) {
      logger.error("cannot create recording {}: {}", path_.string(), writer.error());
      give_up(writer.error());
      return;
    }
    writer_.emplace(std::move(*writer));
    // A new recording starts clean: a failure of an earlier one that nobody waited for is
    // forgotten here, though `take_failure` still gives it.
    outcome_ = {};
  }

  void handle(const Packet& packet) {
    if (writer_) {
      // Stored as the variant plus one, so `tilde`, which is 2, becomes type 3; type 0 stays free
      // for samples.
      const auto type = static_cast<uint8_t>(first_packet_type + static_cast<int>(packet.variant));
      check(writer_->write_record(packet.time_ms, type, packet.bytes));
    }
  }

  void handle(Frame& frame) {
    if (writer_) {
      const std::string text = encode_sample(std::move(*frame.sample));
      check(writer_->write_record(frame.time_ms, sample_type, as_bytes(text)));
    }
  }

  void handle(const Stop& stop) {
    finish();
    // Cleared only when the answer was delivered, so after a plain `stop()` a failure waits for
    // the next `stop_and_wait`.
    if (stop.reply.send(outcome_)) {
      outcome_ = {};
    }
  }

  void finish() {
    if (writer_) {
      check(std::move(*writer_).finish());
      // After a failure `check` has already emptied `writer_`, and resetting it again does
      // nothing.
      writer_.reset();
    }
  }

  void check(const Status& written) {
    if (!written) {
      logger.error("recording write failed: {}", written.error());
      give_up(written.error());
    }
  }

  void give_up(const std::string& text) {
    // Drops the writer without finishing it, so later records of this recording find no file and
    // are ignored.
    writer_.reset();
    outcome_ = fail(text);
    failures_.send({path_, text});
  }

  Sender<RecordingFailure> failures_;
  Path path_;
  std::optional<RecordingWriter> writer_;
  // Of the latest recording, until somebody has waited for it.
  Status outcome_;
};

Recorder::Recorder() {
  auto messages = make_channel<Message>();
  auto failures = make_channel<RecordingFailure>();
  // The recorder keeps the sending end for messages and the receiving end for failures; the thread
  // gets the opposite ends.
  messages_ = std::move(messages.first);
  failures_ = std::move(failures.second);
  thread_ = Thread("gt7-recorder", "spawn recorder thread",
                   [inbox = std::move(messages.second), outbox = failures.first]() mutable {
                     Worker(std::move(outbox)).run(std::move(inbox));
                   });
}

Recorder::~Recorder() {
  // Closes the channel before joining; otherwise the worker would keep waiting for messages and
  // `join` would not return.
  messages_ = {};
  thread_.join();
}

void Recorder::start(Path path, RecordingMeta meta) {
  messages_.send(Start{std::move(path), std::move(meta)});
}

void Recorder::push_packet(uint32_t time_ms, protocol::PacketVariant variant, ByteView decrypted) {
  // Copies the bytes, because the view may no longer be valid when the worker gets to them.
  messages_.send(Packet{time_ms, variant, Bytes(decrypted.begin(), decrypted.end())});
}

void Recorder::push_frame(uint32_t time_ms, games::Sample sample) {
  messages_.send(Frame{time_ms, std::make_unique<games::Sample>(std::move(sample))});
}

void Recorder::stop() {
  messages_.send(Stop{});
}

Status Recorder::stop_and_wait(SteadyClock::duration timeout) {
  auto [reply, answers] = make_channel<Status>();
  // The request queues behind all earlier messages, so the timeout has to cover writing that
  // backlog too.
  if (!messages_.send(Stop{std::move(reply)})) {
    return fail("sending on a closed channel");
  }
  if (auto answer = answers.receive_for(timeout)) {
    return std::move(*answer);
  }
  // A timeout does not withdraw the request: the worker still finishes the file when it reaches
  // the message.
  return fail("recording flush: {}", answers.closed()
                                         ? "channel is empty and sending half is closed"
                                         : "timed out waiting on channel");
}

}  // namespace corvane::recorder
