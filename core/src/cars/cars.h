#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Names for the numbers by which games identify cars and tracks. The tables are embedded from the
// game data folder, and are empty in a build without one. Safe to call from any thread.
namespace corvane::cars {

struct CarInfo {
  std::string name;
  std::string maker;

  bool operator==(const CarInfo&) const = default;
};

// Lays the driver's cars.override.json, a JSON object of GT7 car code to {name, maker}, over the
// built-in table in place of any earlier one. A missing or unreadable file changes nothing.
void load_override(const std::filesystem::path& data_dir);

// A GT7 car.
std::optional<CarInfo> lookup(int32_t code);

// The name of a GT7 car, "Unknown Car — ID 123" when no table has it, empty for no car (code <= 0).
std::string car_name(int32_t code);

// The number of GT7 cars known, overrides included.
size_t car_count();

// "2023 Porsche 911 GT3 R", or the same stand-in as `car_name`.
std::string forza_car_name(int32_t ordinal);

// "WeatherTech Raceway Laguna Seca - Full Circuit".
std::optional<std::string> forza_track_name(int32_t ordinal);

// The name given to a car that no table has.
std::string unknown_car_name(int32_t code);

}  // namespace corvane::cars
