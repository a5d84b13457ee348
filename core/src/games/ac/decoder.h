#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "base/clock.h"
#include "games/decoder.h"

// Assetto Corsa's remote telemetry. The game answers a handshake with the names of car and track,
// and streams car packets to whoever then subscribes.
namespace corvane::games::ac {

// The source asks for a handshake again once the stream has been silent this long.
inline constexpr Milliseconds silence_before_handshake{2500};

enum class Operation : uint8_t { handshake = 0, car_updates = 1, leave = 3 };

using Request = std::array<uint8_t, 12>;
Request request(Operation operation);

bool is_handshake_answer(ByteView datagram);
bool is_car_packet(ByteView datagram);

// What the game would answer, for standing in for it. The names are ASCII.
Bytes handshake_answer(std::string_view car, std::string_view track, std::string_view layout);

std::unique_ptr<Decoder> make_decoder();

}  // namespace corvane::games::ac
