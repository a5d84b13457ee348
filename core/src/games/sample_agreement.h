#pragma once

#include <concepts>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "games/sample.h"

namespace corvane::games {

// How many consecutive samples must agree on a new car, session, lap, lap clock or race before it
// is believed. Two: every fault met so far is one datagram alone, and every capture and demo that
// changes one of these keeps the change in the very next sample, so a third would only hold the
// change back longer.
inline constexpr size_t samples_to_agree = 2;

// How long a lap that closed in the last sample of a stream waits for the next before it is let
// through anyway: the stream has stopped, or turned to the zeros of a menu or a finish.
inline constexpr double lap_close_wait_ms = 1000;

// What a sample says about where the car is: car and session from `input`, lap, lap clock and
// race position from `values`, as a decoder makes them.
struct SampleAccount {
  int32_t car_code = 0;
  std::optional<std::string> session_key;
  int32_t lap_count = 0;
  bool placed = false;  // In a race, where Horizon tells a race from free roam.
  std::optional<double> lap_ms;
  double at_ms = 0;  // When `lap_ms` was read.

  static SampleAccount of(const Sample& sample, double now_ms);
  bool agrees_with(const SampleAccount& before) const;
  // Whether this is the sample just after the line, `before` being the last one short of it.
  bool closes_lap_after(const SampleAccount& before) const;
  // This, with the lap clock of `before` when it has none of its own on the same lap.
  SampleAccount carried_over_from(const SampleAccount& before) const;
};

// Lets through what a game's stream agrees on, for games whose datagrams carry neither a mark of
// their own nor a checksum, so that any datagram of the right length passes for theirs.
//
// A sample that breaks with the last one let through (another car or session, another lap, a race
// begun or ended, or a lap clock that steps back or runs ahead of the time between them) is held
// back until `samples_to_agree` samples in a row say the same; all of them then go through, in
// order. A sample that goes on as the stream did before drops the held ones, and one that breaks
// with them waits to see which side the next sample takes: a datagram that contradicts the ones on
// both sides of it never reaches a lap, even when it comes just after a real change. The very
// first sample has nothing to agree with, so it is held like a change.
//
// `Item` is a `Sample`, or carries one as `sample` with what else its decoder needs of the datagram
// once the sample is agreed on.
template <typename Item = Sample>
class SampleAgreement {
 public:
  // Appends to `released` the items that are now agreed on, usually `item` itself. `now_ms` is its
  // time of arrival.
  void add(Item item, double now_ms, std::vector<Item>& released) {
    const SampleAccount account = account_of(item, now_ms);
    if (held_.empty()) {
      if (agreed_ && account.agrees_with(*agreed_)) {
        pass(account, std::move(item), released);
      } else {
        hold(account, std::move(item), now_ms, released);
      }
    } else if (account.agrees_with(held_account_)) {
      intruder_.reset();
      hold(account, std::move(item), now_ms, released);
    } else if (agreed_ && account.agrees_with(*agreed_)) {
      pass(account, std::move(item), released);
    } else if (intruder_ && account.agrees_with(intruder_->account)) {
      // The held sample was the one out of place, and the change begins after it.
      Intruder first = std::move(*intruder_);
      intruder_.reset();
      held_.clear();
      hold(first.account, std::move(first.item), first.at_ms, released);
      hold(account, std::move(item), now_ms, released);
    } else {
      intruder_ = Intruder{std::move(item), account, now_ms};
    }
  }

  // Called while no sample comes, or only samples that say nothing of car and lap: appends a held
  // lap close once it has waited `lap_close_wait_ms`. Any other change waits for a sample to
  // confirm it, since one datagram alone is as likely to be damage as the last of a stream.
  void settle(double now_ms, std::vector<Item>& released) {
    if (holds_lap_close() && now_ms - held_since_ms_ >= lap_close_wait_ms) {
      release(released);
    }
  }

  // Called when the stream ends, by the driver's choice or the program's: appends a held lap close
  // at once, since nothing is left to wait for, and forgets any other held change.
  void end(std::vector<Item>& released) {
    if (holds_lap_close()) {
      release(released);
    }
    held_.clear();
    intruder_.reset();
  }

 private:
  static SampleAccount account_of(const Item& item, double now_ms) {
    if constexpr (std::same_as<Item, Sample>) {
      return SampleAccount::of(item, now_ms);
    } else {
      return SampleAccount::of(item.sample, now_ms);
    }
  }

  // One sample that broke with both the last let through and the held ones. The next tells which
  // of the three was out of place.
  struct Intruder {
    Item item;
    SampleAccount account;
    double at_ms;
  };

  bool holds_lap_close() const {
    return !held_.empty() && agreed_ && held_account_.closes_lap_after(*agreed_);
  }

  void pass(const SampleAccount& account, Item item, std::vector<Item>& released) {
    held_.clear();
    intruder_.reset();
    agreed_ = account.carried_over_from(*agreed_);
    released.push_back(std::move(item));
  }

  void hold(const SampleAccount& account, Item item, double now_ms, std::vector<Item>& released) {
    if (held_.empty()) {
      held_account_ = account;
      held_since_ms_ = now_ms;
    } else {
      held_account_ = account.carried_over_from(held_account_);
    }
    held_.push_back(std::move(item));
    if (held_.size() == samples_to_agree) {
      release(released);
    }
  }

  void release(std::vector<Item>& released) {
    agreed_ = held_account_;
    std::ranges::move(held_, std::back_inserter(released));
    held_.clear();
    intruder_.reset();
  }

  std::optional<SampleAccount> agreed_;  // Of the last sample let through.
  std::vector<Item> held_;
  SampleAccount held_account_;  // Of the last held sample.
  double held_since_ms_ = 0;    // When the first held sample came.
  std::optional<Intruder> intruder_;
};

}  // namespace corvane::games
