#include "engine/storage/journal_keeper.h"

#include <algorithm>
#include <ranges>
#include <tuple>
#include <vector>

#include "base/numbers.h"
#include "engine/log.h"

namespace corvane::engine {
namespace {

using Clock = std::chrono::steady_clock;

// A journal that another program holds, or that this one cannot read, is looked at again no
// sooner than this.
constexpr Milliseconds blocked_retry{1'000};

}  // namespace

JournalKeeper::JournalKeeper(const Path& store_path, Milliseconds grace)
    : journal_(store_path),
      grace_(grace),
      thread_("corvane-journal", "spawn journal thread", [this] { run(); }) {}

JournalKeeper::~JournalKeeper() {
  {
    const std::scoped_lock lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void JournalKeeper::hold(StorageMsg write) {
  {
    const std::scoped_lock lock(mutex_);
    held_.push_back({std::move(write), Clock::now()});
  }
  wake_.notify_one();
}

// Only this thread takes entries out, so that it may write them out without the lock.
void JournalKeeper::drop_newest() {
  {
    const std::scoped_lock lock(mutex_);
    ++dropped_;
  }
  wake_.notify_one();
}

void JournalKeeper::take_oldest() {
  {
    const std::scoped_lock lock(mutex_);
    ++takings_;
  }
  wake_.notify_one();
}

void JournalKeeper::on_foreign_writes(std::function<void(WriteQueue)> forward) {
  const std::scoped_lock lock(mutex_);
  forward_ = std::move(forward);
}

template <typename Work>
auto JournalKeeper::ask(Work work) -> decltype(work()) {
  using Answer = decltype(work());
  std::optional<Answer> answer;
  std::packaged_task<void()> task([&] { answer.emplace(work()); });
  std::future<void> done = task.get_future();
  {
    const std::scoped_lock lock(mutex_);
    work_.push_back(std::move(task));
  }
  wake_.notify_one();
  done.get();
  return std::move(*answer);
}

Result<JournalKeeper::Earlier> JournalKeeper::load() {
  return ask([this]() -> Result<Earlier> {
    Earlier earlier;
    if (loaded_) {
      return earlier;
    }
    auto writes = journal_.load();
    if (writes) {
      earlier.writes = std::move(*writes);
    } else {
      earlier.set_aside = TRY(journal_.set_damaged_aside());
      earlier.why = writes.error();
    }
    const Clock::time_point now = Clock::now();
    const std::scoped_lock lock(mutex_);
    for (const StorageMsg& write : std::ranges::reverse_view(earlier.writes)) {
      held_.push_front({write, now});
    }
    on_disk_ = earlier.writes.size();
    loaded_ = true;
    return earlier;
  });
}

JournalKeeper::OnDisk JournalKeeper::journal_now() {
  return ask([this] {
    std::ignore = mark_takings();
    OnDisk on_disk{.written = journal_held(true)};
    on_disk.laps_in_memory = laps_in_memory();
    return on_disk;
  });
}

Status JournalKeeper::settle() {
  return ask([this] { return mark_takings(); });
}

Status JournalKeeper::discard() {
  return ask([this]() -> Status {
    {
      const std::scoped_lock lock(mutex_);
      held_.clear();
      takings_ = 0;
      dropped_ = 0;
      on_disk_ = 0;
    }
    unmarked_ = 0;
    return journal_.remove();
  });
}

void JournalKeeper::run() {
  std::unique_lock lock(mutex_);
  while (true) {
    if (!work_.empty()) {
      std::packaged_task<void()> task = std::move(work_.front());
      work_.pop_front();
      lock.unlock();
      task();
      lock.lock();
      continue;
    }
    if (stopping_) {
      break;
    }
    const std::optional<Clock::time_point> due = next_due();
    if (takings_ > 0 || dropped_ > 0 || (due && *due <= Clock::now())) {
      lock.unlock();
      std::ignore = mark_takings();
      std::ignore = journal_held(false);
      lock.lock();
    } else if (due) {
      wake_.wait_until(lock, *due);
    } else {
      wake_.wait(lock);
    }
  }
  lock.unlock();
  // What the store has not taken by now waits for the next start.
  std::ignore = mark_takings();
  if (const Status written = journal_held(true); !written && laps_in_memory() > 0) {
    logger.error("the journal thread stops with {} laps that only memory held: {}",
                 laps_in_memory(), written.error());
  }
}

// Under the lock.
std::optional<Clock::time_point> JournalKeeper::next_due() const {
  if (!loaded_ || held_.size() <= on_disk_) {
    return std::nullopt;
  }
  return std::max(held_[on_disk_].sent + grace_, retry_at_);
}

size_t JournalKeeper::laps_in_memory() const {
  const std::scoped_lock lock(mutex_);
  return saturate<size_t>(std::count_if(
      held_.begin() + saturate<ptrdiff_t>(on_disk_), held_.end(),
      [](const Held& held) { return std::holds_alternative<storage_msg::Lap>(held.write); }));
}

Status JournalKeeper::mark_takings() {
  size_t taken_on_disk = 0;
  {
    const std::scoped_lock lock(mutex_);
    const size_t dropped = std::min(dropped_, held_.size());
    held_.erase(held_.end() - saturate<ptrdiff_t>(dropped), held_.end());
    dropped_ = 0;
    on_disk_ = std::min(on_disk_, held_.size());
    const size_t taken = std::min(takings_, held_.size());
    takings_ = 0;
    held_.erase(held_.begin(), held_.begin() + saturate<ptrdiff_t>(taken));
    taken_on_disk = std::min(taken, on_disk_);
    on_disk_ -= taken_on_disk;
  }
  if (taken_on_disk == 0) {
    return remove_when_done();
  }
  if (on_disk_ > 0 && !journal_.appendable() && !journal_.written_elsewhere()) {
    // A journal that cannot be added to (one of an earlier version, or one removed meanwhile):
    // what it still holds is written anew.
    std::vector<const StorageMsg*> untaken;
    {
      const std::scoped_lock lock(mutex_);
      for (size_t at = 0; at < on_disk_; ++at) {
        untaken.push_back(&held_[at].write);
      }
    }
    if (const Status saved = journal_.write_anew(untaken); !saved) {
      logger.error("could not journal pending session writes: {}", saved.error());
    } else {
      unmarked_ = 0;
    }
    return {};
  }
  if (on_disk_ > 0) {
    // Those that could not be marked before are marked with these.
    unmarked_ += taken_on_disk;
    if (const Status marked = journal_.take(unmarked_); !marked) {
      // Until they are, a kill has them stored again at the next start, which duplicates nothing.
      logger.warn("could not mark stored writes in the pending session journal: {}",
                  marked.error());
      return {};
    }
    unmarked_ = 0;
    return {};
  }
  return remove_when_done();
}

Status JournalKeeper::remove_when_done() {
  if (!loaded_ || on_disk_ > 0) {
    return {};
  }
  if (journal_.written_elsewhere()) {
    return take_in_foreign();
  }
  unmarked_ = 0;
  return journal_.remove();
}

Status JournalKeeper::journal_held(bool all) {
  if (!loaded_) {
    return fail("the journal left by an earlier run is not read yet");
  }
  if (journal_.written_elsewhere()) {
    // Its writes are held now, and go to disk with the rest at once.
    TRY(take_in_foreign());
    all = true;
  }
  std::vector<const StorageMsg*> batch;
  size_t already = 0;
  {
    const std::scoped_lock lock(mutex_);
    const Clock::time_point now = Clock::now();
    // Whatever cannot be added to is written anew, the writes on disk first.
    const bool fresh =
        on_disk_ == 0 ? journal_.untaken() > 0 || !journal_.appendable() : !journal_.appendable();
    already = fresh ? 0 : on_disk_;
    for (size_t at = already; at < held_.size(); ++at) {
      if (at >= on_disk_ && !all && held_[at].sent + grace_ > now) {
        break;
      }
      batch.push_back(&held_[at].write);
    }
  }
  if (batch.size() + already <= on_disk_) {
    return {};
  }
  const Status written = already == 0 ? journal_.write_anew(batch) : journal_.append(batch);
  if (!written) {
    retry_at_ = Clock::now() + grace_;
    if (!std::exchange(failure_logged_, true)) {
      logger.error("could not journal pending session writes: {}", written.error());
    }
    return written;
  }
  failure_logged_ = false;
  if (already == 0) {
    unmarked_ = 0;
  }
  const std::scoped_lock lock(mutex_);
  on_disk_ = already + batch.size();
  return {};
}

// Another program on the folder wrote the journal: its writes are sent to the store after those
// held here, and the file is replaced only once they are held with them.
Status JournalKeeper::take_in_foreign() {
  std::function<void(WriteQueue)> forward;
  {
    const std::scoped_lock lock(mutex_);
    forward = forward_;
  }
  if (!forward) {
    retry_at_ = Clock::now() + blocked_retry;
    return fail("the pending session journal was written by another program");
  }
  logger.warn(
      "the pending session journal was written by another program; its writes are taken in");
  auto foreign = journal_.load();
  if (!foreign) {
    const auto aside = journal_.set_damaged_aside();
    if (!aside) {
      retry_at_ = Clock::now() + blocked_retry;
      return fail(aside.error());
    }
    logger.error("the pending session journal could not be read, and was kept as {}: {}",
                 aside->string(), foreign.error());
    foreign.emplace();
  }
  {
    // Those written here are on disk no more: the file was replaced under them.
    const std::scoped_lock lock(mutex_);
    on_disk_ = 0;
  }
  forward(std::move(*foreign));
  return {};
}

}  // namespace corvane::engine
