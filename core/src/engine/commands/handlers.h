/*
 * Declares an overload of handle() for each alternative of Command, so the type of the command
 * alone selects the code that runs. The overloads share one EngineState and may call each other,
 * as a data reset also runs ResetSession.
 */
#pragma once

#include "engine/command.h"
#include "engine/state.h"

// What each command does. A failure reaches the interface as an error notice.
namespace corvane::engine {

// source_commands.cpp
void handle(EngineState& engine, const ConnectLive& command);
void handle(EngineState& engine, const Disconnect& command);
void handle(EngineState& engine, const FindPlayStation& command);
void handle(EngineState& engine, const StartDemo& command);
void handle(EngineState& engine, const ConnectGame& command);
void handle(EngineState& engine, const DetectGame& command);
void handle(EngineState& engine, const ChooseGame& command);
void handle(EngineState& engine, const StartRecording& command);
void handle(EngineState& engine, const StopRecording& command);
void handle(EngineState& engine, const SetAutoRecord& command);

// replay_commands.cpp
void handle(EngineState& engine, const LoadReplay& command);
void handle(EngineState& engine, const ReplayPlay& command);
// Changes nothing when no replay is running, but still sends the periodic status.
void handle(EngineState& engine, const ReplayPause& command);
void handle(EngineState& engine, const ReplayRestart& command);
// Going back feeds the recording again from its start, so the work grows with the target position.
void handle(EngineState& engine, const ReplaySeek& command);
void handle(EngineState& engine, const ReplaySpeed& command);

// session_commands.cpp
void handle(EngineState& engine, const SetSettings& command);
void handle(EngineState& engine, const ResetSession& command);
void handle(EngineState& engine, const SetReference& command);
void handle(EngineState& engine, const SetStoredReference& command);
void handle(EngineState& engine, const SetSectors& command);
void handle(EngineState& engine, const RequestSnapshot& command);
void handle(EngineState& engine, const MaxHeard& command);

// track_commands.cpp
void handle(EngineState& engine, const TrackRename& command);
void handle(EngineState& engine, const TrackDelete& command);
void handle(EngineState& engine, const TrackDuplicate& command);
void handle(EngineState& engine, const TrackSetSectors& command);
void handle(EngineState& engine, const TrackImport& command);
void handle(EngineState& engine, const TrackExport& command);
void handle(EngineState& engine, const TrackPacksChanged& command);

// maintenance_commands.cpp
void handle(EngineState& engine, const RetryPersistence& command);
// Returns before the reply is sent if there is storage: the storage thread answers once it reaches
// the barrier.
void handle(EngineState& engine, const PauseForClose& command);
// Waits here for the recording file. If that fails, the reply carries the failure and storage is
// not asked.
void handle(EngineState& engine, const PauseForMaintenance& command);
void handle(EngineState& engine, const EndPause& command);
void handle(EngineState& engine, const QueryUpdateBlocker& command);
// Checks the blockers itself, so an earlier QueryUpdateBlocker need not still hold.
void handle(EngineState& engine, const PrepareUpdate& command);
// Finishes the recording and ends the session before deleting files, then rereads the track
// library so that memory matches the disk. The reply comes last.
void handle(EngineState& engine, const ResetData& command);
void handle(EngineState& engine, const ReplaceStore& command);
void handle(EngineState& engine, const Shutdown& command);

}  // namespace corvane::engine
