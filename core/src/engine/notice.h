#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "base/json/describe.h"
#include "games/game_id.h"
#include "protocol/packet_variant.h"
#include "session/update.h"
#include "storage/restore_report.h"

namespace corvane::engine {

using storage::RestoreReport;

enum class PersistenceState : uint8_t { saving, saved, error };
JSON_ENUM(PersistenceState, "saving", "saved", "error")

// Things that happen once, as opposed to the state that the other events carry.
namespace notice {

struct Maintenance {
  bool active = false;
};
JSON_RECORD(Maintenance, (active))

struct DataRestored {
  RestoreReport report;
};
JSON_RECORD(DataRestored, (report))

// The interface keeps an entry for each (session_id, lap_id) until it is reported as saved, and
// does not let the window close while one is in error.
struct Persistence {
  std::string session_id;
  std::optional<std::string> lap_id;
  PersistenceState state{};
  // Writes still queued.
  uint64_t pending = 0;
  std::string detail;
  // For an error: the queued writes are held in memory only, as the journal on disk could not
  // take them either, and are lost if the program stops before they are stored.
  bool held_in_memory = false;
  // For "saved": the write held the race's events or its latest standings and nothing else, which
  // only the race's own history shows: the lists of stored sessions and laps need not be asked
  // again. The race tracker stores the standings every few seconds.
  bool race_only = false;
};
JSON_RECORD(Persistence, (session_id, lap_id, state, pending, detail, held_in_memory, race_only))

struct Session {
  session::SessionUpdate notice;
};
JSON_RECORD(Session, (notice))

struct PacketDetected {
  protocol::PacketVariant packet{};
};
JSON_RECORD(PacketDetected, (packet))

struct Connected {};
struct ConnectionLost {};

struct PlayStationFound {
  std::string ip;
};
JSON_RECORD(PlayStationFound, (ip))

struct PlayStationNotFound {};

struct GameDetected {
  games::GameId game{};
};
JSON_RECORD(GameDetected, (game))

struct SessionEnded {
  std::string session_id;
  uint32_t laps = 0;
};
JSON_RECORD(SessionEnded, (session_id, laps))

struct RecordingStarted {
  std::string path;
};
JSON_RECORD(RecordingStarted, (path))

struct RecordingStopped {
  std::string path;
};
JSON_RECORD(RecordingStopped, (path))

struct Error {
  // A message key that the interface translates.
  std::string key;
  std::string detail;
};
JSON_RECORD(Error, (key, detail))

using Notice = std::variant<Maintenance, DataRestored, Persistence, Session, PacketDetected,
                            Connected, ConnectionLost, PlayStationFound, PlayStationNotFound,
                            GameDetected, SessionEnded, RecordingStarted, RecordingStopped, Error>;
JSON_UNION(Notice, tagged("kind"), "maintenance", "dataRestored", "persistence", "session",
           "packetDetected", "connected", "connectionLost", "playStationFound",
           "playStationNotFound", "gameDetected", "sessionEnded", "recordingStarted",
           "recordingStopped", "error")

}  // namespace notice

using notice::Notice;

}  // namespace corvane::engine
