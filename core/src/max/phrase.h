#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// What the driver asked for, read from the recognised words in English or Portuguese.
namespace corvane::max {

enum class MaxIntent : uint8_t {
  LastLap,
  BestLap,
  Delta,
  FastestLap,
  Pace,
  WhereLosing,
  Fuel,
  FuelLaps,
  FuelToFinish,
  FuelUsage,
  FuelToAdd,
  Position,
  Remaining,
  GapAhead,
  GapBehind,
  Leader,
  WhoAround,
  Report,
  Tyres,
  TyreWear,
  Pressures,
  Engine,
  Brakes,
  Damage,
  PitAdvice,
  RemindBox,
  Weather,
  Quiet,
  Talk,
  Less,
  More,
  Repeat,
  TyreAge,
};

using Words = std::span<const std::string_view>;
using Keywords = std::span<const std::string_view>;

// Lower case, accents folded, punctuation gone, words apart by single spaces: "Max, qual é a
// última volta?" reads "max qual e a ultima volta".
std::string normalize_text(std::string_view text);

// At runs of Unicode white space; no piece is empty. The views point into the text.
std::vector<std::string_view> split_words(std::string_view text);

// A keyword with a space is found anywhere in the joined words, one of five bytes or more begins a
// word, and a shorter one must be a whole word.
bool mentions_any(Words words, Keywords keywords);

// The first number in the words, in digits or spelled out ("vinte e cinco", "twenty five").
std::optional<uint32_t> find_number(Words words);
// "zero" to "nineteen" and their Portuguese names.
std::optional<uint32_t> number_word_value(std::string_view word);

// Whether a word is the assistant's name as the recogniser may have heard it.
bool is_wake_word(std::string_view word);

struct Question {
  MaxIntent intent;
  // The lap of a box reminder; 0 for the other intents.
  uint32_t number = 0;
};

// Nothing when no rule fits, and when a box reminder names no lap.
std::optional<Question> choose_intent(Words words);

}  // namespace corvane::max
