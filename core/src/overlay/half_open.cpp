/*
 * Counts the places held by each address under one mutex. Every place shares ownership of the
 * counter, so the counter outlives the last of them.
 */
#include "overlay/half_open.h"

namespace corvane::overlay {

HalfOpenConnections::Place& HalfOpenConnections::Place::operator=(Place&& other) noexcept {
  if (this != &other) {
    // The old place goes first, or its address would stay counted.
    give_back();
    owner_ = std::move(other.owner_);
    address_ = other.address_;
  }
  return *this;
}

void HalfOpenConnections::Place::give_back() {
  if (owner_) {
    owner_->leave(address_);
    // Makes a second call, such as the destructor's, do nothing.
    owner_.reset();
  }
}

std::optional<HalfOpenConnections::Place> HalfOpenConnections::enter(uint32_t address) {
  const std::lock_guard lock(mutex_);
  size_t& count = counts_[address];
  if (count >= max_per_address_) {
    return std::nullopt;
  }
  ++count;
  return Place(shared_from_this(), address);
}

void HalfOpenConnections::leave(uint32_t address) {
  const std::lock_guard lock(mutex_);
  if (const auto found = counts_.find(address); found != counts_.end() && --found->second == 0) {
    counts_.erase(found);
  }
}

}  // namespace corvane::overlay
