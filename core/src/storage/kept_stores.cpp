#include "storage/kept_stores.h"

#include <sys/stat.h>

#include "appdata/layout.h"

namespace corvane::storage {
namespace {

// Enough for the requests that a page sends at once.
constexpr size_t most_idle_kept = 8;

using detail::FileIdentity;

std::optional<FileIdentity> identity_of(const std::filesystem::path& file) {
  struct stat status{};
  if (::stat(file.c_str(), &status) != 0) {
    return std::nullopt;
  }
  return FileIdentity{.device = status.st_dev, .inode = status.st_ino};
}

}  // namespace

LentStore::~LentStore() {
  if (kept_ && kept_->identity && !kept_->store.in_transaction()) {
    owner_->take_back(*std::exchange(kept_, std::nullopt));
  }
}

StoreResult<LentStore> KeptStores::lend(const std::filesystem::path& data_dir) {
  std::filesystem::path file = data_dir / appdata::database_file;
  const std::optional<FileIdentity> identity = identity_of(file);
  const bool read_only = why_read_only(file).has_value();
  std::optional<Kept> found;
  std::vector<Kept> replaced;  // Closed outside the lock.
  {
    const std::lock_guard lock(mutex_);
    for (size_t i = idle_.size(); i-- > 0;) {
      if (idle_[i].file != file) {
        continue;
      }
      if (idle_[i].identity != identity || idle_[i].store.read_only() != read_only) {
        replaced.push_back(std::move(idle_[i]));
      } else if (!found) {
        found = std::move(idle_[i]);
      } else {
        continue;
      }
      idle_.erase(idle_.begin() + static_cast<ptrdiff_t>(i));
    }
  }
  replaced.clear();
  if (found) {
    return LentStore(*this, *std::move(found));
  }
  Store store = TRY(open(file));
  // Kept only when the name stood for one file throughout the opening: a store made by it, or
  // one put in its place meanwhile, could be either.
  const bool same_file = identity && identity_of(file) == identity;
  return LentStore(*this, {.file = std::move(file),
                           .identity = same_file ? identity : std::nullopt,
                           .store = std::move(store)});
}

size_t KeptStores::idle() const {
  const std::lock_guard lock(mutex_);
  return idle_.size();
}

// One given back beyond the limit is closed as this returns, outside the lock.
void KeptStores::take_back(Kept kept) {
  const std::lock_guard lock(mutex_);
  if (idle_.size() < most_idle_) {
    idle_.push_back(std::move(kept));
  }
}

KeptStores& kept_stores() {
  static KeptStores stores(most_idle_kept);
  return stores;
}

}  // namespace corvane::storage
