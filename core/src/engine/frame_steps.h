#pragma once

#include <span>

#include "engine/state.h"

// The road of one packet or sample: the drive, the store, the recording, the interface.
namespace corvane::engine {

// A seek runs through a recording without publishing, so as not to flood the interface.
enum class Publish : bool { no, yes };

void gt7_frame_step(EngineState& engine, const protocol::Gt7Packet& packet, ByteView decrypted,
                    Publish publish = Publish::yes);

// `arrival_ms` is on the engine's clock for a running game, and on the recording's in a replay.
void game_frame_step(EngineState& engine, const games::Sample& sample, double arrival_ms,
                     Publish publish = Publish::yes);

// A record that does not read is skipped.
void replay_step(EngineState& engine, const recorder::RecordingRecord& record, Publish publish);

// Stores and announces something that happened in the session.
void session_event(EngineState& engine, const session::SessionUpdate& update);

// For a live source. Does nothing while a recording is open, or without a data folder.
void start_recording(EngineState& engine);

}  // namespace corvane::engine
