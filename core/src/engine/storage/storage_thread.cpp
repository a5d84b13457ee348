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
  if (!std::holds_alternative<storage_msg::Retry>(message)) {
    writer.enqueue(std::move(message));
  }
  std::ignore = writer.process_queue();
}

void serve(StorageWriter& writer, Receiver<StorageMsg> messages) {
  const auto attempt = [&] { std::ignore = writer.process_queue(); };
  run_guarded(thread_name, attempt);
  while (auto message = messages.receive()) {
    run_guarded(thread_name, [&] { serve_one(writer, std::move(*message)); });
  }
  attempt();
}

}  // namespace

StorageThread::StorageThread(const Path& store_path, EventSink& sink)
    : writer_(std::make_unique<StorageWriter>(store_path, sink)) {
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
  thread_ = Thread(
      thread_name, "spawn storage thread",
      [this, inbox = std::move(channel.second)]() mutable { serve(*writer_, std::move(inbox)); });
}

void StorageThread::stop() {
  messages_ = {};
  thread_.join();
}

}  // namespace corvane::engine
