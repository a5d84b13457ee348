#include "engine/storage/storage_thread.h"

#include <tuple>
#include <vector>

#include "base/scope_exit.h"
#include "engine/storage/writer.h"

namespace corvane::engine {
namespace {

constexpr const char* thread_name = "corvane-storage";

// Takes all that has arrived before making one attempt. An attempt at a locked store lasts seconds;
// with one for each message, laps would pile up in the channel, where no journal protects them.
void serve_batch(StorageWriter& writer, StorageMsg first, Receiver<StorageMsg>& messages) {
  std::vector<Sender<Status>> waiting;
  bool attempt_wanted = false;
  for (std::optional message = std::move(first); message; message = messages.try_receive()) {
    if (std::holds_alternative<storage_msg::Snapshot>(*message)) {
      writer.repeat_failure();
      continue;
    }
    attempt_wanted = true;
    if (auto* barrier = std::get_if<storage_msg::Barrier>(&*message)) {
      waiting.push_back(std::move(barrier->reply));
    } else if (!std::holds_alternative<storage_msg::Retry>(*message)) {
      writer.enqueue(std::move(*message));
    }
  }
  if (attempt_wanted) {
    const Status outcome = writer.process_queue();
    for (const Sender<Status>& reply : waiting) {
      reply.send(outcome);
    }
  }
}

void serve(StorageWriter& writer, Receiver<StorageMsg> messages) {
  const auto attempt = [&] { std::ignore = writer.process_queue(); };
  run_guarded(thread_name, attempt);
  while (auto message = messages.receive()) {
    run_guarded(thread_name, [&] { serve_batch(writer, std::move(*message), messages); });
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
