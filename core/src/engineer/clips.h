/*
 * Names the race engineer's clips and gives the key text of each. `clip_key` uses the value of a
 * `Clip` as an index into `clip_keys`, so the enum and the array have to list the same clips in
 * the same order, and a new clip goes to the same place in both.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// The race engineer's voice clips. A key is a name, a Portuguese category word and two digits, not
// a counter: the numbering has gaps. Each key has one clip per interface language under
// /voice/<lang>/<key>.mp3.
namespace corvane::engineer {

// The values run from 0 without gaps even where the names skip a number: `box_03` is 6, right
// after `box_01` at 5.
enum class Clip : uint8_t {
  bandeira_01,
  bandeira_02,
  bandeira_03,
  bandeira_04,
  bandeira_05,
  box_01,
  box_03,
  box_04,
  combustivel_01,
  combustivel_02,
  combustivel_03,
  combustivel_04,
  combustivel_05,
  final_01,
  final_02,
  final_03,
  final_04,
  freio_01,
  freio_02,
  geral_03,
  incidente_03,
  largada_02,
  pneu_01,
  pneu_03,
  pneu_04,
  pneu_05,
  pneu_06,
  pneu_07,
  pneu_08,
  posicao_01,
  posicao_02,
  posicao_03,
  posicao_04,
  posicao_05,
  posicao_06,
  posicao_07,
  saida_02,
  volta_01,
  volta_02,
  volta_03,
  volta_04,
  volta_05,
  volta_06,
  volta_07,
  volta_08,
  volta_09,
  volta_10,
  volta_11,
  volta_12,
};

// The size is written out and has to grow with the enum. Too many keys for it don't compile, while
// too few would leave empty ones at the end.
inline constexpr std::array<std::string_view, 49> clip_keys{
    "bandeira_01",    "bandeira_02",    "bandeira_03",    "bandeira_04",    "bandeira_05",
    "box_01",         "box_03",         "box_04",         "combustivel_01", "combustivel_02",
    "combustivel_03", "combustivel_04", "combustivel_05", "final_01",       "final_02",
    "final_03",       "final_04",       "freio_01",       "freio_02",       "geral_03",
    "incidente_03",   "largada_02",     "pneu_01",        "pneu_03",        "pneu_04",
    "pneu_05",        "pneu_06",        "pneu_07",        "pneu_08",        "posicao_01",
    "posicao_02",     "posicao_03",     "posicao_04",     "posicao_05",     "posicao_06",
    "posicao_07",     "saida_02",       "volta_01",       "volta_02",       "volta_03",
    "volta_04",       "volta_05",       "volta_06",       "volta_07",       "volta_08",
    "volta_09",       "volta_10",       "volta_11",       "volta_12",
};
inline constexpr size_t clip_count = clip_keys.size();

// Expects one of the enumerators, as the index isn't checked. `Clip::box_03` reads entry 6,
// "box_03".
constexpr std::string_view clip_key(Clip clip) {
  return clip_keys[static_cast<size_t>(clip)];
}

}  // namespace corvane::engineer
