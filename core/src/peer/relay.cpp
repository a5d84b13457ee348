/*
 * Answers each arriving datagram with the datagrams to send, keeping endpoints in two maps that
 * mirror each other: key to entry and address to key. A hello gets a cookie and leaves no state
 * behind; a registration that returns the cookie enters the maps; a forward looks up its sender by
 * address and its target by key. Expired endpoints are swept out before a datagram is looked at.
 * Time comes in as an argument, and there is no lock, so calls must not overlap.
 */
#include "peer/relay.h"

#include <sodium.h>

#include "base/crypto.h"
#include "base/overloaded.h"

namespace corvane::peer {
namespace {

constexpr Milliseconds cookie_period{30000};
constexpr Milliseconds sweep_interval{1000};

// Whole periods since the clock's epoch, rounded down: 61000 ms falls in period 2.
int64_t period_of(Instant now) {
  return std::chrono::duration_cast<Milliseconds>(now.time_since_epoch()).count() /
         cookie_period.count();
}

}  // namespace

// The secret is drawn once per Relay, so a cookie from another instance does not verify here.
Relay::Relay(RelayLimits limits) : limits_(limits) {
  fill_random(secret_);
}

// A hash keyed with the secret over address, key and period. The relay can recompute it at
// registration instead of storing what it handed out.
Cookie Relay::cookie_for(const UdpAddress& from, const PublicKey& key, int64_t period) const {
  Bytes input;
  append_udp_address(input, from);
  input.insert(input.end(), key.begin(), key.end());
  append_le(input, period);
  Cookie cookie{};
  crypto_generichash(cookie.data(), cookie.size(), input.data(), input.size(), secret_.data(),
                     secret_.size());
  return cookie;
}

bool Relay::cookie_valid(const UdpAddress& from, const RelayRegister& message, Instant now) const {
  const int64_t period = period_of(now);
  // Accepting the previous period too keeps a cookie from lapsing just after it was issued. One
  // made at 59 s (period 1) still counts until period 3 starts at 90 s, so a cookie lives between
  // 30 and 60 s.
  for (const int64_t candidate : {period, period - 1}) {
    const Cookie expected = cookie_for(from, message.key, candidate);
    if (secrets_equal(expected, message.cookie)) {
      return true;
    }
  }
  return false;
}

void Relay::forget_expired(Instant now) {
  // Sweeps at most once per interval, except when the table is full: then it sweeps on every
  // datagram, so that a lapsed endpoint gives up its place at once.
  if (now - last_sweep_ < sweep_interval && by_key_.size() < limits_.max_endpoints) {
    return;
  }
  last_sweep_ = now;
  for (auto it = by_key_.begin(); it != by_key_.end();) {
    if (now - it->second.seen > limits_.expiry) {
      // The entry holds the address, so the mirror in by_address_ has to go before the entry does.
      by_address_.erase(it->second.address);
      it = by_key_.erase(it);
    } else {
      ++it;
    }
  }
}

size_t Relay::endpoints_at(const UdpAddress& host) const {
  // The addresses of one host sort together, from its lowest address on.
  UdpAddress lowest = host;
  lowest.port = 0;
  if (!host.is_v4()) {
    std::fill(lowest.ip.begin() + 8, lowest.ip.end(), 0);
  }
  size_t count = 0;
  for (auto it = by_address_.lower_bound(lowest);
       it != by_address_.end() && it->first.same_host(host); ++it) {
    ++count;
  }
  return count;
}

void Relay::enter(const PublicKey& key, const UdpAddress& from, Instant now) {
  // One key per address and one address per key: a newer registration replaces both.
  if (const auto old = by_address_.find(from); old != by_address_.end() && old->second != key) {
    // The entry goes first because `old` still supplies its key; the next line invalidates `old`.
    by_key_.erase(old->second);
    by_address_.erase(old);
  }
  // For a known key this leaves the entry as it is, budget included, so registering again does not
  // refill the burst.
  auto [it, added] = by_key_.try_emplace(key, Entry{from, now, limits_.burst_bytes, now});
  if (!added && it->second.address != from) {
    // Without this the old address would still count as this key's when it forwards.
    by_address_.erase(it->second.address);
    it->second.address = from;
  }
  it->second.seen = now;
  by_address_[from] = key;
}

// A token bucket: the budget grows with the time since the last call, up to the burst, and a
// datagram passes only if the budget covers it whole. A refusal keeps the refill and charges
// nothing.
bool Relay::spend(Entry& entry, size_t bytes, Instant now) const {
  const double elapsed_s = std::chrono::duration<double>(now - entry.budget_at).count();
  entry.budget_at = now;
  entry.budget_bytes =
      std::min(limits_.burst_bytes, entry.budget_bytes + elapsed_s * limits_.bytes_per_second);
  if (entry.budget_bytes < static_cast<double>(bytes)) {
    return false;
  }
  entry.budget_bytes -= static_cast<double>(bytes);
  return true;
}

std::vector<Outgoing> Relay::handle(ByteView bytes, const UdpAddress& from, Instant now) {
  forget_expired(now);
  const auto datagram = decode_datagram(bytes);
  if (!datagram) {
    return {};
  }
  std::vector<Outgoing> out;
  std::visit(
      Overloaded{
          [&](const RelayHello& hello) {
            out.push_back({from, encode(RelayCookie{cookie_for(from, hello.key, period_of(now))})});
          },
          [&](const RelayRegister& message) {
            // The cookie's hash is checked first, so a sender without a valid cookie does not cost
            // a signature check.
            if (!cookie_valid(from, message, now) || !registration_signed(message)) {
              return;
            }
            // A refresh, or a new key at a known address, is let through even when the table is
            // full.
            const bool known = by_key_.contains(message.key) || by_address_.contains(from);
            if (!known && (by_key_.size() >= limits_.max_endpoints ||
                           endpoints_at(from) >= limits_.max_endpoints_per_host)) {
              return;
            }
            enter(message.key, from, now);
            out.push_back({from, encode(RelayRegistered{from})});
          },
          [&](const RelayForward& message) {
            // The sender is known by its source address alone; a forward carries no key of its
            // own.
            const auto sender = by_address_.find(from);
            if (sender == by_address_.end()) {
              return;
            }
            const auto target = by_key_.find(message.target);
            // An endpoint cannot forward to itself.
            if (target == by_key_.end() || target->first == sender->second) {
              return;
            }
            // Cannot throw while the two maps mirror each other, which enter() and
            // forget_expired() maintain.
            Entry& entry = by_key_.at(sender->second);
            // Only the inner bytes are charged, not the relay's wrapping, and only once a target
            // is found.
            if (!spend(entry, message.inner.size(), now)) {
              return;
            }
            out.push_back({target->second.address,
                           encode(RelayForwarded{sender->second, from, message.inner})});
          },
          [](const auto&) {},
      },
      *datagram);
  return out;
}

}  // namespace corvane::peer
