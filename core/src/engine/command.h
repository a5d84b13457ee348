#pragma once

#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "base/channel.h"
#include "base/json/describe.h"
#include "base/json/value.h"
#include "base/result.h"
#include "engine/settings.h"
#include "games/game_id.h"
#include "protocol/packet_variant.h"

// Everything that can be asked of the engine. What comes of a command is told by events.
namespace corvane::engine {

// Sources. Starting one ends the one before, and begins a new session.

struct ConnectLive {
  std::optional<std::string> ip;
  protocol::PacketMode mode{};
};
JSON_RECORD(ConnectLive, (ip, mode))

struct Disconnect {};
struct FindPlayStation {};

struct StartDemo {
  std::optional<protocol::PacketVariant> packet;
  std::optional<games::GameId> game;
};
JSON_RECORD(StartDemo, (packet, game), defaulted("game"))

struct ConnectGame {
  games::GameId game{};
  std::optional<std::string> ip;
  std::optional<uint16_t> port;
};
JSON_RECORD(ConnectGame, (game, ip, port), defaulted("ip port"))

struct DetectGame {
  std::optional<uint16_t> f1_port;
  std::optional<uint16_t> forza_port;
};
JSON_RECORD(DetectGame, (f1_port, forza_port), defaulted("*"))

// The game chosen in the settings, which the engine is on while no source runs. A running source
// is left alone.
struct ChooseGame {
  games::GameId game{};
};
JSON_RECORD(ChooseGame, (game))

// Replay.

struct LoadReplay {
  std::string path;
};
JSON_RECORD(LoadReplay, (path))

struct ReplayPlay {};
struct ReplayPause {};
struct ReplayRestart {};

struct ReplaySeek {
  double ms = 0;
};
JSON_RECORD(ReplaySeek, (ms))

struct ReplaySpeed {
  double speed = 1;
};
JSON_RECORD(ReplaySpeed, (speed))

// The live session.

struct SetSettings {
  EngineSettings settings;
};
JSON_RECORD(SetSettings, (settings))

struct ResetSession {};

struct SetReference {
  session::ReferenceMode mode{};
  std::optional<int32_t> lap;
  std::optional<double> time_ms;
  std::optional<std::string> lap_id;
};
JSON_RECORD(SetReference, (mode, lap, time_ms, lap_id), defaulted("time_ms lap_id"))

struct SetStoredReference {
  std::string session_id;
  int32_t lap = 0;
  std::optional<double> time_ms;
  std::optional<std::string> lap_id;
};
JSON_RECORD(SetStoredReference, (session_id, lap, time_ms, lap_id), defaulted("time_ms lap_id"))

struct SetSectors {
  std::vector<double> boundaries;
};
JSON_RECORD(SetSectors, (boundaries))

struct RetryPersistence {};
struct StartRecording {};
struct StopRecording {};

struct SetAutoRecord {
  bool enabled = false;
};
JSON_RECORD(SetAutoRecord, (enabled))

// The track library of the current game.

struct TrackRename {
  std::string id;
  std::string name;
  std::string layout;
};
JSON_RECORD(TrackRename, (id, name, layout))

struct TrackDelete {
  std::string id;
};
JSON_RECORD(TrackDelete, (id))

struct TrackDuplicate {
  std::string id;
};
JSON_RECORD(TrackDuplicate, (id))

struct TrackSetSectors {
  std::string id;
  std::vector<double> boundaries;
};
JSON_RECORD(TrackSetSectors, (id, boundaries))

struct TrackImport {
  std::string json;
};
JSON_RECORD(TrackImport, (json))

struct TrackExport {
  std::string id;
  std::string path;
};
JSON_RECORD(TrackExport, (id, path))

struct TrackPacksChanged {};

// Sends the whole state again, for a window that has just begun to listen.
struct RequestSnapshot {};

struct MaxHeard {
  std::string text;
  bool comments = false;
};
JSON_RECORD(MaxHeard, (text, comments), defaulted("comments"))

// The rest has no JSON form: only the program itself can send it.

// Takes one answer: success, or a message key or error text. A channel that closes without an
// answer means that the engine has ended.
using Reply = Sender<Status>;

// Stops the source, and answers once all that was driven is stored. From then until EndPause the
// engine drops every command above but RetryPersistence and RequestSnapshot.
struct PauseForClose {
  Reply reply_to;
};

// The same, and also waits for the recording file to be complete.
struct PauseForMaintenance {
  Reply reply_to;
};

// The source stays stopped.
struct EndPause {};

// Fails with "update.recording" or "update.session" when an update now would interrupt one.
struct QueryUpdateBlocker {
  Reply reply_to;
};

// Fails like QueryUpdateBlocker, changing nothing, or else pauses like PauseForMaintenance.
struct PrepareUpdate {
  Reply reply_to;
};

// See reset_data() in "engine/engine.h".
struct ResetData {
  std::function<Status()> delete_files;
  Reply reply_to;
};

// See replace_store() in "engine/engine.h".
struct ReplaceStore {
  std::function<Status()> replace;
  Reply reply_to;
};

struct Shutdown {};

using Command =
    std::variant<ConnectLive, Disconnect, FindPlayStation, StartDemo, ConnectGame, DetectGame,
                 ChooseGame, LoadReplay, ReplayPlay, ReplayPause, ReplayRestart, ReplaySeek,
                 ReplaySpeed, SetSettings, ResetSession, SetReference, SetStoredReference,
                 SetSectors, RetryPersistence, StartRecording, StopRecording, SetAutoRecord,
                 TrackRename, TrackDelete, TrackDuplicate, TrackSetSectors, TrackImport,
                 TrackExport, TrackPacksChanged, RequestSnapshot, MaxHeard, PauseForClose,
                 PauseForMaintenance, EndPause, QueryUpdateBlocker, PrepareUpdate, ResetData,
                 ReplaceStore, Shutdown>;
JSON_UNION(Command, tagged("type"), "connectLive", "disconnect", "findPlayStation", "startDemo",
           "connectGame", "detectGame", "chooseGame", "loadReplay", "replayPlay", "replayPause",
           "replayRestart", "replaySeek", "replaySpeed", "setSettings", "resetSession",
           "setReference", "setStoredReference", "setSectors", "retryPersistence", "startRecording",
           "stopRecording", "setAutoRecord", "trackRename", "trackDelete", "trackDuplicate",
           "trackSetSectors", "trackImport", "trackExport", "trackPacksChanged", "requestSnapshot",
           "maxHeard")

// Never waits. Commands are handled in the order sent; a send fails once the engine has ended.
using CommandSender = Sender<Command>;

// From {"type": "replaySeek", "ms": 1000} or ["replaySeek", 1000]. json::tag_of() gives the tag.
Result<Command> read_command(const json::Value& value);

}  // namespace corvane::engine
