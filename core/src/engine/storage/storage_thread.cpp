/*
 * Feeds messages from a channel to the store's writer on a thread of its own, and has the writer
 * try its queue again after a pause while it may recover. Writes are held by the journal keeper
 * before they enter the channel, under one lock, so both see the same order. Resetting or
 * replacing the store stops the thread, works on the closed store from the caller's thread, and
 * then starts a new thread on the same writer.
 */
#include "engine/storage/storage_thread.h"

#include <tuple>

#include "base/scope_exit.h"
#include "engine/storage/writer.h"

namespace corvane::engine {
namespace {

constexpr const char* thread_name = "corvane-storage";

notice::Error damage_notice(const storage::DamageVerdict& verdict) {
  if (!verdict.damaged) {
    return {"history.damageNotFound", ""};
  }
  return {"history.damaged", verdict.findings.empty() ? "" : verdict.findings.front()};
}

// One attempt for each message, in the order sent, so that a Barrier answers for what came before
// it and for nothing after. Gives whether the store was tried.
bool serve_one(StorageWriter& writer, StorageMsg message) {
  if (std::holds_alternative<storage_msg::Snapshot>(message)) {
    writer.answer_snapshot();
    return false;
  }
  if (const auto* barrier = std::get_if<storage_msg::Barrier>(&message)) {
    barrier->reply.send(writer.process_queue());
    return true;
  }
  if (auto* tell = std::get_if<storage_msg::Tell>(&message)) {
    writer.tell_when_heard(std::move(tell->said));
    return false;
  }
  if (std::holds_alternative<storage_msg::Retry>(message)) {
    std::ignore = writer.process_queue();
    return true;
  }
  // Read before the call, which may change it. A write that arrives during a failure does not
  // count as an attempt, so a steady flow of writes cannot keep putting off the retry.
  const bool was_failing = writer.failing();
  writer.accept_held(std::move(message));
  return !was_failing;
}

class Server {
 public:
  Server(StorageWriter& writer, Receiver<StorageMsg> messages, const WaitClock& clock,
         Milliseconds retry)
      : writer_(writer), messages_(std::move(messages)), clock_(clock), retry_(retry) {}

  void run() {
    attempt();
    while (true) {
      // `Instant::max()` stands for no retry planned. With a pause of 5 s, a failure at 10 s plans
      // 15 s, and a write at 12 s leaves that alone; a Retry at 13 s that fails clears it, and
      // this step plans 18 s.
      if (!writer_.may_recover()) {
        retry_at_ = Instant::max();
      } else if (retry_at_ == Instant::max()) {
        retry_at_ = clock_.now() + retry_;
      }
      if (auto message = next()) {
        bool tried = false;
        run_guarded(thread_name, [&] { tried = serve_one(writer_, std::move(*message)); });
        if (tried) {
          retry_at_ = Instant::max();
        }
      } else if (messages_.closed()) {
        break;
      }
      // A message that is waiting at the time of the retry does not put it off.
      if (retry_at_ != Instant::max() && clock_.now() >= retry_at_) {
        attempt();
      }
    }
    run_guarded(thread_name, [&] { writer_.finish(); });
  }

 private:
  void attempt() {
    // Cleared first, so that the loop counts the next pause from the end of this attempt.
    retry_at_ = Instant::max();
    run_guarded(thread_name, [&] { std::ignore = writer_.process_queue(); });
  }

  std::optional<StorageMsg> next() { return messages_.receive_until(clock_, retry_at_); }

  StorageWriter& writer_;
  Receiver<StorageMsg> messages_;
  const WaitClock& clock_;
  const Milliseconds retry_;
  Instant retry_at_ = Instant::max();
};

}  // namespace

StorageThread::StorageThread(const Path& store_path, EventSink& sink,
                             std::shared_ptr<const WaitClock> clock, StorageTiming timing)
    : writer_(std::make_unique<StorageWriter>(store_path, sink, unsaved_tracks_, timing.busy)),
      clock_(std::move(clock)),
      timing_(timing) {
  // Runs on the keeper's thread, which has released its own lock by then, so `send` can call
  // `hold`.
  writer_->journal_keeper().on_foreign_writes([this](WriteQueue writes) {
    for (StorageMsg& write : writes) {
      send(std::move(write));
    }
  });
  // Watching before the first attempt, which may be the first to meet the damage.
  damage_.emplace(store_path, [this](const storage::DamageVerdict& verdict) {
    send(storage_msg::Tell{damage_notice(verdict)});
  });
  start();
}

StorageThread::~StorageThread() {
  damage_.reset();
  stop();
  // The channel goes before the keeper, which would otherwise send through it.
  writer_->journal_keeper().on_foreign_writes({});
}

bool StorageThread::send(StorageMsg message) const {
  // The keeper counts takings without checking which write is meant, so a steering message held by
  // mistake would shift that count. A new one must be listed here.
  const bool write = !std::holds_alternative<storage_msg::Retry>(message) &&
                     !std::holds_alternative<storage_msg::Barrier>(message) &&
                     !std::holds_alternative<storage_msg::Snapshot>(message) &&
                     !std::holds_alternative<storage_msg::Tell>(message);
  // The keeper's thread sends through here too, so nothing under this lock may wait for an answer
  // from that thread.
  const std::scoped_lock lock(sending_);
  // Held before it is sent, so that the thread never takes a write that the keeper lacks.
  if (write) {
    writer_->journal_keeper().hold(message);
  }
  if (messages_.send(std::move(message))) {
    return true;
  }
  if (write) {
    writer_->journal_keeper().drop_newest();
  }
  return false;
}

Status StorageThread::reset(const std::function<Status()>& delete_files) {
  stop();
  const ScopeExit restart([this] { start(); });
  writer_->close_store();
  TRY(delete_files());
  // Reached only once the files are deleted: after a failure the pending writes are kept for the
  // restarted thread.
  return writer_->discard_pending();
}

Status StorageThread::replace_store(const std::function<Status()>& replace) {
  stop();
  const ScopeExit restart([this] { start(); });
  writer_->close_store();
  return replace();
}

void StorageThread::start() {
  auto channel = make_channel<StorageMsg>();
  {
    const std::scoped_lock lock(sending_);
    messages_ = std::move(channel.first);
  }
  thread_ = Thread(thread_name, "spawn storage thread",
                   [this, inbox = std::move(channel.second)]() mutable {
                     Server(*writer_, std::move(inbox), *clock_, timing_.retry).run();
                   });
}

void StorageThread::stop() {
  {
    const std::scoped_lock lock(sending_);
    // Dropping the sender closes the channel, which ends `Server::run`; without it the join below
    // would not return.
    messages_ = {};
  }
  thread_.join();
}

}  // namespace corvane::engine
