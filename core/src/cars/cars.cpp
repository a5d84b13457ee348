/*
 * Finds names for the car and track numbers that games send, using CSV tables embedded in the
 * program and, for GT7, a file of overrides. The tables are parsed on first use into
 * function-local statics and stay unchanged afterwards, so they are read without a lock. The
 * overrides are the only state that changes: `load_override` replaces them as a whole under a
 * mutex, and `lookup` and `car_count` take the same mutex to read them.
 */
#include "cars/cars.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

#include "base/embedded.h"
#include "base/file.h"
#include "base/json.h"
#include "base/numbers.h"
#include "base/text.h"
#include "logging/log.h"

namespace corvane::cars {

CORVANE_EMBEDDED(gt7_cars_csv)
CORVANE_EMBEDDED(forza_cars_csv)
CORVANE_EMBEDDED(forza_tracks_csv)

JSON_RECORD(CarInfo, (name, maker), defaulted("maker"))

namespace {

constexpr logging::Target logger("corvane_core::cars");
// 4 MiB, or 4,194,304 bytes: the most that `read_file` is asked to accept for an override file.
constexpr size_t max_override_bytes = 4 << 20;

using Row = std::vector<std::string>;
using Table = std::map<int32_t, Row>;

// Splits at commas outside quotes: `24,"a,b"` gives `24` and `a,b`. In `"5"" x"` the second quote
// closes the field, and the third, coming right after it, adds a quote and opens the field again,
// which gives `5" x`. An empty line still yields one empty field, so callers may use `front()`
// unchecked.
Row split_csv_line(std::string_view line) {
  Row fields(1);
  bool quoted = false;
  char previous = '\0';
  for (const char letter : line) {
    if (letter == '"') {
      // Inside quotes, two of them stand for one.
      if (!quoted && previous == '"') {
        fields.back() += '"';
      }
      quoted = !quoted;
    } else if (letter == ',' && !quoted) {
      fields.emplace_back();
    } else {
      fields.back() += letter;
    }
    previous = letter;
  }
  return fields;
}

// The rows that have at least `columns` fields, by the number in their first.
Table read_table(ByteView csv, size_t columns) {
  const std::string text = repair_utf8(as_text(csv));
  Table table;
  for (const std::string_view line : split_lines(text)) {
    Row row = split_csv_line(line);
    // A heading line drops out here, since its first field is not a number. When a number occurs
    // twice, `emplace` keeps the earlier row.
    if (const auto id = parse_number<int32_t>(row.front()); id && row.size() >= columns) {
      table.emplace(*id, std::move(row));
    }
  }
  return table;
}

const Row* find_row(const Table& table, int32_t id) {
  const auto found = table.find(id);
  return found == table.end() ? nullptr : &found->second;
}

// code, maker, name
const Table& gt7_cars() {
  static const Table table = read_table(gt7_cars_csv(), 3);
  return table;
}

struct Overrides {
  std::mutex mutex;
  std::map<int32_t, CarInfo> cars;
};

Overrides& overrides() {
  static Overrides instance;
  return instance;
}

Result<std::map<int32_t, CarInfo>> read_overrides(const Path& path) {
  const std::string text = TRY(read_file(path, max_override_bytes));
  std::map<int32_t, CarInfo> cars;
  // One key that is not a number rejects the whole file. The cars are gathered in a map of their
  // own, so a failure halfway leaves the overrides in use untouched.
  for (const auto& [key, car] : TRY(json::read<std::map<std::string, CarInfo>>(text))) {
    const auto code = parse_number<int32_t>(key);
    if (!code) {
      return fail("\"{}\" is not a car code", key);
    }
    cars.insert_or_assign(*code, car);
  }
  return cars;
}

}  // namespace

void load_override(const std::filesystem::path& data_dir) {
  const Path path = data_dir / "cars.override.json";
  if (!path_exists(path)) {
    return;
  }
  auto cars = read_overrides(path);
  if (!cars) {
    logger.warn("cars.override.json ignored: {}", cars.error());
    return;
  }
  // Taken only after the file has been read and parsed, so that lookups on other threads do not
  // wait for the disk.
  const std::lock_guard lock(overrides().mutex);
  overrides().cars = std::move(*cars);
}

std::optional<CarInfo> lookup(int32_t code) {
  const std::lock_guard lock(overrides().mutex);
  // An override replaces the built-in entry completely: one without a maker has an empty maker,
  // not the built-in one. The copy is made while the lock is held, because a reload may destroy
  // the entry afterwards.
  if (const auto found = overrides().cars.find(code); found != overrides().cars.end()) {
    return found->second;
  }
  if (const Row* row = find_row(gt7_cars(), code)) {
    return CarInfo{.name = (*row)[2], .maker = (*row)[1]};
  }
  return std::nullopt;
}

std::string car_name(int32_t code) {
  if (code <= 0) {
    return {};
  }
  // `lookup` locks the mutex itself and `std::mutex` is not recursive, so this must not be called
  // with the lock held.
  const auto car = lookup(code);
  return car ? car->name : unknown_car_name(code);
}

size_t car_count() {
  const std::lock_guard lock(overrides().mutex);
  // Counts only the overrides that add a car. One that renames a built-in car is already part of
  // the table's size.
  const auto added = std::ranges::count_if(
      overrides().cars, [](const auto& car) { return !gt7_cars().contains(car.first); });
  return gt7_cars().size() + static_cast<size_t>(added);
}

std::string forza_car_name(int32_t ordinal) {
  // ordinal, year, maker, name
  static const Table table = read_table(forza_cars_csv(), 4);
  const Row* row = find_row(table, ordinal);
  return row ? fmt::format("{} {} {}", (*row)[1], (*row)[2], (*row)[3]) : unknown_car_name(ordinal);
}

std::optional<std::string> forza_track_name(int32_t ordinal) {
  // ordinal, venue, location, country, layout
  static const Table table = read_table(forza_tracks_csv(), 5);
  const Row* row = find_row(table, ordinal);
  return row ? std::optional(fmt::format("{} - {}", (*row)[1], (*row)[4])) : std::nullopt;
}

std::string unknown_car_name(int32_t code) {
  return fmt::format("Unknown Car — ID {}", code);
}

}  // namespace corvane::cars
