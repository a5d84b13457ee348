#pragma once

#include <array>
#include <map>
#include <string>

#include "games/ams2/layout.h"

namespace corvane::games::ams2 {

// Who drives what, gathered from packets that come in parts. Unknown texts are empty.
class EntryList {
 public:
  void read_names(const protocol::WireReader& packet);
  void read_vehicles(const protocol::WireReader& packet);

  const std::string& driver(size_t slot) const { return drivers_.at(slot); }

  // These take the `car::vehicle` of a slot. The player's own names no vehicle, and so is known
  // only when everybody drives the same.
  std::string vehicle_name(uint16_t vehicle) const;
  std::string class_name(uint16_t vehicle) const;

 private:
  struct Vehicle {
    std::string name;
    uint32_t class_id = 0;
  };

  const Vehicle* find(uint16_t vehicle) const;

  std::array<std::string, slot_count> drivers_;
  std::map<uint16_t, Vehicle> vehicles_;
  std::map<uint32_t, std::string> classes_;
};

}  // namespace corvane::games::ams2
