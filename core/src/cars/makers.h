#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace corvane::cars {

struct MakerAndModel {
  std::string maker;
  std::string model;

  bool operator==(const MakerAndModel&) const = default;
};

// Finds the maker at the start of a name that a game gave, whether it reads "2023 Porsche 911" or
// "ks_porsche_911". Nothing when the name begins with no known maker.
std::optional<MakerAndModel> split_maker(std::string_view car_name);

}  // namespace corvane::cars
