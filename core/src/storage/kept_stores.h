#pragma once

#include <cstddef>
#include <filesystem>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include <sys/types.h>

#include "storage/store.h"

namespace corvane::storage {

class KeptStores;

namespace detail {

// Which file a connection opened: the name may come to stand for another.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

struct KeptConnection {
  std::filesystem::path file;
  // None when the connection is not to be lent again.
  std::optional<FileIdentity> identity;
  Store store;
};

}  // namespace detail

// A connection lent by `KeptStores`, given back when this goes. One thread uses it at a time, and
// it must go before the `KeptStores` that lent it.
class LentStore {
 public:
  LentStore(LentStore&& other) noexcept
      : owner_(other.owner_), kept_(std::exchange(other.kept_, std::nullopt)) {}
  LentStore& operator=(LentStore&&) = delete;
  ~LentStore();

  Store& operator*() { return kept_->store; }
  Store* operator->() { return &kept_->store; }

 private:
  friend class KeptStores;

  using Kept = detail::KeptConnection;

  LentStore(KeptStores& owner, Kept kept) : owner_(&owner), kept_(std::move(kept)) {}

  KeptStores* owner_;
  std::optional<Kept> kept_;  // Empty once moved from.
};

// Connections to stores, kept open between the requests that use them: opening one reads its
// schema anew and checks its triggers, which costs more than most requests. Each is opened by
// `open` as a request's own would be, with the same lock wait and read-only state, and is lent to
// one caller at a time; any threads may borrow at once.
//
// A store's file may be replaced under its name (a restore, a damaged store set aside, a reset),
// and a connection kept open would read the old file on. So before each loan the file at the name
// is compared with the one that each kept connection opened, and so is whether it can be written;
// a connection that differs is closed, never lent (SQLite sees that its file has moved, and leaves
// the log files at the name to the new store). A loan that began before the file was replaced
// reads the old file to its end, as a connection opened for that request would.
class KeptStores {
 public:
  // At most `most_idle` connections wait between loans, over all stores; one given back beyond
  // them is closed.
  explicit KeptStores(size_t most_idle) : most_idle_(most_idle) {}
  KeptStores(const KeptStores&) = delete;
  KeptStores& operator=(const KeptStores&) = delete;

  // A connection to the store in `data_dir`: a kept one, or else one opened by `open_in_data_dir`,
  // whose error is returned.
  StoreResult<LentStore> lend(const std::filesystem::path& data_dir);

  // How many connections wait to be lent.
  size_t idle() const;

 private:
  friend class LentStore;
  using Kept = detail::KeptConnection;

  void take_back(Kept kept);

  const size_t most_idle_;
  mutable std::mutex mutex_;
  std::vector<Kept> idle_;  // The one given back last is lent first, its pages still cached.
};

// The program's own, which the bridge's requests borrow from.
KeptStores& kept_stores();

}  // namespace corvane::storage
