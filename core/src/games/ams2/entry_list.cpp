/*
 * Gathers drivers, vehicles and classes from separate packets and joins them on request: a slot's
 * vehicle leads to its class id, and that to the class name. Packets may come in any order, since
 * a link not yet known gives an empty text.
 */
#include "games/ams2/entry_list.h"

namespace corvane::games::ams2 {

using protocol::WireReader;

void EntryList::read_names(const WireReader& packet) {
  const size_t part = packet[header::part];
  // Part 0 would wrap below zero in the index. Part 2 fills slots 16 to 31, and part 3 would pass
  // the end.
  if (part < 1 || part * names::drivers.count > slot_count) {
    return;
  }
  for (size_t i = 0; i < names::drivers.count; ++i) {
    drivers_[(part - 1) * names::drivers.count + i] = packet.entry(names::drivers, i)[names::name];
  }
}

void EntryList::read_vehicles(const WireReader& packet) {
  if (packet.bytes().size() >= classes::min_size) {
    classes_.clear();
    for (size_t i = 0; i < classes::entries.count; ++i) {
      const WireReader entry = packet.entry(classes::entries, i);
      if (std::string name = entry[classes::name]; !name.empty()) {
        classes_.emplace(entry[classes::id], std::move(name));
      }
    }
    return;
  }
  // The first part starts the list afresh and later parts add to it.
  if (packet[header::part] <= 1) {
    vehicles_.clear();
  }
  for (size_t i = 0; i < vehicles::entries.count; ++i) {
    const WireReader entry = packet.entry(vehicles::entries, i);
    if (std::string name = entry[vehicles::name]; !name.empty()) {
      vehicles_[entry[vehicles::index]] = {std::move(name), entry[vehicles::class_id]};
    }
  }
}

const EntryList::Vehicle* EntryList::find(uint16_t vehicle) const {
  // A lone vehicle answers for any number, even the player's 0xFFFF.
  const auto found =
      vehicles_.size() == 1 ? vehicles_.begin() : vehicles_.find(vehicle & car::vehicle_index_mask);
  return found == vehicles_.end() ? nullptr : &found->second;
}

std::string EntryList::vehicle_name(uint16_t vehicle) const {
  const Vehicle* found = find(vehicle);
  return found ? found->name : "";
}

std::string EntryList::class_name(uint16_t vehicle) const {
  const Vehicle* found = find(vehicle);
  const auto named = found ? classes_.find(found->class_id) : classes_.end();
  return named == classes_.end() ? "" : named->second;
}

}  // namespace corvane::games::ams2
