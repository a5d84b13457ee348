#include "engine/storage/storage_thread.h"

#include <tuple>

#include "base/scope_exit.h"
#include "engine/storage/writer.h"

namespace corvane::engine {
namespace {

constexpr const char* thread_name = "corvane-storage";

// One attempt for each message, in the order sent, so that a Barrier answers for what came before
// it and for nothing after.
void serve_one(StorageWriter& writer, StorageMsg message) {
  if (std::holds_alternative<storage_msg::Snapshot>(message)) {
    writer.answer_snapshot();
    return;
  }
  if (const auto* barrier = std::get_if<storage_msg::Barrier>(&message)) {
    barrier->reply.send(writer.process_queue());
    return;
  }
  if (std::holds_alternative<storage_msg::Retry>(message)) {
    std::ignore = writer.process_queue();
  } else {
    writer.accept(std::move(message));
  }
}

void serve(StorageWriter& writer, Receiver<StorageMsg> messages, const WaitClock& clock) {
  const auto attempt = [&] { std::ignore = writer.process_queue(); };
  run_guarded(thread_name, attempt);
  Instant retry_at = Instant::max();
  while (true) {
    if (!writer.may_recover()) {
      retry_at = Instant::max();
    } else if (retry_at == Instant::max()) {
      retry_at = clock.now() + StorageThread::retry_interval;
    }
    if (auto message = messages.receive_until(clock, retry_at)) {
      run_guarded(thread_name, [&] { serve_one(writer, std::move(*message)); });
    } else if (messages.closed()) {
      break;
    } else {
      retry_at = Instant::max();
      run_guarded(thread_name, attempt);
    }
  }
  run_guarded(thread_name, [&] { writer.finish(); });
}

}  // namespace

StorageThread::StorageThread(const Path& store_path, EventSink& sink,
                             std::shared_ptr<const WaitClock> clock)
    : writer_(std::make_unique<StorageWriter>(store_path, sink, unsaved_tracks_)),
      clock_(std::move(clock)) {
  start();
}

StorageThread::~StorageThread() {
  stop();
}

Status StorageThread::reset(const std::function<Status()>& delete_files) {
  stop();
  const ScopeExit restart([this] { start(); });
  writer_->close_store();
  TRY(delete_files());
  return writer_->discard_pending();
}

void StorageThread::start() {
  auto channel = make_channel<StorageMsg>();
  messages_ = std::move(channel.first);
  thread_ = Thread(thread_name, "spawn storage thread",
                   [this, inbox = std::move(channel.second)]() mutable {
                     serve(*writer_, std::move(inbox), *clock_);
                   });
}

void StorageThread::stop() {
  messages_ = {};
  thread_.join();
}

}  // namespace corvane::engine
