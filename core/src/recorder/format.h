#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/json/describe.h"
#include "games/game_id.h"

// A recording file (.gt7rec). Integers are little-endian.
//
//   magic, u32 length, that many bytes of RecordingMeta as JSON, one raw DEFLATE stream of records
//   record: u32 milliseconds since the start, u8 type, u16 length, that many bytes of payload
//
// A recording of GT7 holds decrypted packets, whose type is their PacketVariant plus one. One of
// any other game holds decoded samples of type 0, in the form of "recorder/sample_codec.h".
namespace corvane::recorder {

inline constexpr std::string_view recording_magic = "GT7REC\x01\n";

inline constexpr uint32_t packet_format = 1;
inline constexpr uint32_t sample_format = 2;

constexpr uint32_t format_of(games::GameId game) {
  return game == games::GameId::gt7 ? packet_format : sample_format;
}

inline constexpr size_t record_time_offset = 0;
inline constexpr size_t record_type_offset = 4;
inline constexpr size_t record_length_offset = 5;
inline constexpr size_t record_header_bytes = 7;

inline constexpr uint8_t sample_type = 0;
inline constexpr uint8_t first_packet_type = 1;
inline constexpr uint8_t last_packet_type = 4;

inline constexpr size_t max_packet_bytes = 1024;
inline constexpr size_t max_payload_bytes = 65'535;

struct RecordingMeta {
  uint32_t format_version = packet_format;
  games::GameId game = games::GameId::gt7;
  std::string app_version;
  int64_t started_unix_ms = 0;
  std::string session_id;
  int32_t car_code = 0;
  std::string car_name;
  std::optional<std::string> category;
  std::string packet_mode;
  std::string source;
  std::string track_name;
};
JSON_RECORD(RecordingMeta,
            (format_version, game, app_version, started_unix_ms, session_id, car_code, car_name,
             category, packet_mode, source, track_name),
            defaulted("game"), object_only)

}  // namespace corvane::recorder
