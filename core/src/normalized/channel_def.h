#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json/describe.h"
#include "base/result.h"

namespace corvane::normalized {

enum class ChannelKind : uint8_t { number, flag, enumeration, time, text };
JSON_ENUM(ChannelKind, "number", "bool", "enum", "time", "text")

enum class Provenance : uint8_t { direct, derived, system, unavailable };
JSON_ENUM(Provenance, "DIRECT", "DERIVED", "SYSTEM", "UNAVAILABLE")

// The smallest GT7 packet that carries a channel.
enum class RequiredPacket : uint8_t { a, b, tilde, c };
JSON_ENUM(RequiredPacket, "packet.A", "packet.B", "packet.TILDE", "packet.C")

enum class Verification : uint8_t { verified, single_source };
JSON_ENUM(Verification, "verified", "singleSource")

// One entry of the channel catalogue; data/README.md explains the members.
struct ChannelDef {
  std::string id;
  std::string label;
  std::string label_pt;
  std::string category;
  std::string unit;  // Empty for none.
  Provenance provenance = Provenance::direct;
  RequiredPacket required_packet = RequiredPacket::a;
  ChannelKind kind = ChannelKind::number;
  Verification verification = Verification::verified;
  std::string description;
  std::optional<std::string> formula;
  std::vector<std::string> enum_labels;
  std::optional<double> min;
  std::optional<double> max;
  bool smoothable = false;

  // A letter per game, for "games/catalog.h" to read. Not part of the JSON form.
  std::string games;
};
JSON_RECORD(ChannelDef,
            (id, label, label_pt, category, unit, provenance, required_packet, kind, verification,
             description, formula, enum_labels, min, max, smoothable),
            renamed("required_packet", "requires"),
            defaulted("unit provenance required_packet kind verification enum_labels smoothable"))

// Reads the text of data/channels.json, with every series spelled out.
Result<std::vector<ChannelDef>> read_channel_file(std::string_view text);

}  // namespace corvane::normalized
