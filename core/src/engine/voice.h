#pragma once

#include "engine/state.h"
#include "max/answer.h"

// The race engineer and the voice assistant, as the engine drives them. Both speak through the
// sink's `engineer` event; the assistant's answers go out as "max", critical.
namespace corvane::engine {

// After each published frame: the engineer's rules while it is enabled (only its critical clips
// while the assistant is quiet), then the assistant's own reactions, whether or not the engineer
// is.
void speak_after_frame(EngineState& engine);

// Forgets the session: the engineer's memory and the assistant's, but for its quiet flag.
void forget_session(EngineState& engine);

// A session started, or a lap was completed.
void hear_session_update(EngineState& engine, const session::SessionUpdate& update);

// The new settings replace the old ones after this.
void apply_voice_settings(EngineState& engine, const EngineSettings& settings);

void answer_phrase(EngineState& engine, std::string_view text, bool comments);

void send_max_answer(EngineState& engine, const max::MaxAnswer& answer);

}  // namespace corvane::engine
