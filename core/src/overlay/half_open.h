#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

// The connections of each peer address that have been accepted and have not sent their request's
// head yet. Such a connection holds one of the server's few connection threads until its head's
// patience is up, so one address may hold only a few, and a host that opens many and sends
// nothing never delays another host's page.
namespace corvane::overlay {

// A browser opens at most six connections to one server at once and sends each head at once;
// 16 leaves room for a few browsers on one computer, or behind one router, and keeps the other
// 112 of the server's connections for everyone else.
inline constexpr size_t max_half_open_per_address = 16;

class HalfOpenConnections : public std::enable_shared_from_this<HalfOpenConnections> {
 public:
  // One connection's place, given back when its head has come, or when it goes, whichever first.
  class Place {
   public:
    Place() = default;
    Place(Place&&) noexcept = default;
    Place& operator=(Place&& other) noexcept;
    ~Place() { give_back(); }

    void give_back();

   private:
    friend class HalfOpenConnections;
    Place(std::shared_ptr<HalfOpenConnections> owner, uint32_t address)
        : owner_(std::move(owner)), address_(address) {}

    std::shared_ptr<HalfOpenConnections> owner_;
    uint32_t address_ = 0;
  };

  // Hold it by a shared pointer: every place holds its owner.
  explicit HalfOpenConnections(size_t max_per_address = max_half_open_per_address)
      : max_per_address_(max_per_address) {}

  // Nothing when `address` (IPv4, in network order) holds its most already.
  std::optional<Place> enter(uint32_t address);

 private:
  void leave(uint32_t address);

  const size_t max_per_address_;
  std::mutex mutex_;
  std::map<uint32_t, size_t> counts_;
};

}  // namespace corvane::overlay
