#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "games/sample.h"

namespace corvane::games {

// How many consecutive samples must agree on a new car, session, lap or lap clock before it is
// believed. Two: every fault met so far is one datagram alone, and every capture and demo that
// changes one of these keeps the change in the very next sample, so a third would only hold the
// change back longer.
inline constexpr size_t samples_to_agree = 2;

// Lets through what a game's stream agrees on, for games whose datagrams carry neither a mark of
// their own nor a checksum, so that any datagram of the right length passes for theirs.
//
// A sample that breaks with the last one let through (another car or session, another lap, or a
// lap clock that steps back or runs ahead of the time between them) is held back until
// `samples_to_agree` samples in a row say the same; all of them then go through, in order. When a
// sample goes on as the stream did before, or breaks with the held ones another way, the held ones
// are dropped: a datagram that contradicts the ones on both sides of it never reaches a lap.
//
// The first sample goes through at once, having nothing to contradict. Samples are read as a
// decoder makes them: car and session from `input`, lap and lap clock from `values`.
class SampleAgreement {
 public:
  // Appends to `released` the samples that are now agreed on, usually `sample` itself. `now_ms` is
  // its time of arrival.
  void add(Sample sample, double now_ms, std::vector<Sample>& released);

 private:
  // What a sample says about where the car is.
  struct Account {
    int32_t car_code = 0;
    std::optional<std::string> session_key;
    int32_t lap_count = 0;
    std::optional<double> lap_ms;
    double at_ms = 0;  // When `lap_ms` was read.
  };

  static Account account_of(const Sample& sample, double now_ms);
  static bool agree(const Account& before, const Account& after);
  // `after`, with the lap clock of `before` when it has none of its own on the same lap.
  static Account carried_over(const Account& before, Account after);

  std::optional<Account> agreed_;  // Of the last sample let through.
  std::vector<Sample> held_;
  Account held_account_;  // Of the last held sample.
};

}  // namespace corvane::games
