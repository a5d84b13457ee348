/*
 * Splits a car's name into maker and model by comparing its opening words with two fixed tables. A
 * year or folder mark is cut off first, then the full names are tried, and the short forms only if
 * none of those fits. The maker comes back in the table's spelling, while the model keeps the
 * characters it was given.
 */
#include "cars/makers.h"

#include <algorithm>
#include <utility>

namespace corvane::cars {
namespace {

constexpr std::string_view makers[] = {
    "Abarth",       "Acura",         "Alfa Romeo", "Alpine",      "Ariel",
    "Aston Martin", "Audi",          "BAC",        "Bentley",     "BMW",
    "Brabham",      "Bugatti",       "Buick",      "Cadillac",    "Caterham",
    "Chaparral",    "Chevrolet",     "Chrysler",   "Citroën",     "Cupra",
    "Dallara",      "Datsun",        "Dodge",      "Ferrari",     "Fiat",
    "Ford",         "Genesis",       "Ginetta",    "Glickenhaus", "Haas",
    "Holden",       "Honda",         "Hyundai",    "Infiniti",    "Isotta Fraschini",
    "Jaguar",       "Jeep",          "Kia",        "Koenigsegg",  "KTM",
    "Lamborghini",  "Lancia",        "Land Rover", "Lexus",       "Ligier",
    "Lola",         "Lotus",         "Maserati",   "Mazda",       "McLaren",
    "Mercedes-AMG", "Mercedes-Benz", "MG",         "MINI",        "Mitsubishi",
    "Nissan",       "Opel",          "Oreca",      "Pagani",      "Peugeot",
    "Plymouth",     "Pontiac",       "Porsche",    "Praga",       "Radical",
    "Renault",      "Rimac",         "RUF",        "Saleen",      "Sauber",
    "Shelby",       "Subaru",        "Suzuki",     "Tatuus",      "Tesla",
    "Toyota",       "TVR",           "Vanwall",    "Volkswagen",  "Volvo",
    "Williams"};

// Tried after the full names: otherwise "Mercedes-AMG GT" would match "Mercedes" and become a
// Mercedes-Benz with the model "AMG GT".
constexpr std::pair<std::string_view, std::string_view> aliases[] = {
    {"Alfa", "Alfa Romeo"},        {"AMG", "Mercedes-AMG"}, {"AMR", "Aston Martin"},
    {"Aston", "Aston Martin"},     {"Chevy", "Chevrolet"},  {"Citroen", "Citroën"},
    {"Mercedes", "Mercedes-Benz"}, {"VW", "Volkswagen"}};

constexpr std::string_view separators = " _-";
constexpr size_t year_digits = 4;

// Makes letter case and the three separators compare equal.
char fold(char letter) {
  if (separators.find(letter) != std::string_view::npos) {
    return ' ';
  }
  // Only ASCII letters change case, so "CITROËN" with a capital "Ë" matches neither spelling.
  return letter >= 'A' && letter <= 'Z' ? static_cast<char>(letter - 'A' + 'a') : letter;
}

// The match must end at a separator or at the end of the name: "MG" fits "mg_zr" but not "MGB".
bool starts_with_words(std::string_view name, std::string_view words) {
  return name.size() >= words.size() &&
         std::ranges::equal(name.substr(0, words.size()), words, {}, fold, fold) &&
         (name.size() == words.size() || fold(name[words.size()]) == ' ');
}

// When only separators are left the search gives npos, and the cap at the size turns that into an
// empty result where substr would throw.
std::string_view after(std::string_view name, size_t length) {
  return name.substr(std::min(name.find_first_not_of(separators, length), name.size()));
}

std::string_view without_lead_in(std::string_view name) {
  name = after(name, 0);
  // "2023 Porsche" loses its year, "911 GT3" stays whole. A name of digits alone gives npos, so
  // the index never passes the end.
  if (name.find_first_not_of("0123456789") == year_digits && fold(name[year_digits]) == ' ') {
    return after(name, year_digits);
  }
  // Assetto Corsa marks its own cars' folders.
  constexpr std::string_view stock_mark = "ks_";
  return name.starts_with(stock_mark) ? name.substr(stock_mark.size()) : name;
}

}  // namespace

std::optional<MakerAndModel> split_maker(std::string_view car_name) {
  const std::string_view name = without_lead_in(car_name);
  // `spelling` is what matched and sets how much to cut, `maker` is what to return: "vw_golf"
  // gives "Volkswagen" and "golf".
  const auto split = [&](std::string_view spelling, std::string_view maker) {
    return MakerAndModel{std::string(maker), std::string(after(name, spelling.size()))};
  };
  for (const std::string_view maker : makers) {
    if (starts_with_words(name, maker)) {
      return split(maker, maker);
    }
  }
  for (const auto& [alias, maker] : aliases) {
    if (starts_with_words(name, alias)) {
      return split(alias, maker);
    }
  }
  return std::nullopt;
}

}  // namespace corvane::cars
