#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "bridge/method.h"
#include "max/speech.h"
#include "shell/shell.h"

namespace corvane::native {

// The voice assistant's methods: max_status and max_prepare give the speech model's status, the
// latter after starting its download from `model_url` when there is no model and none is coming;
// max_config stores the page's voice settings and tells `on_voice_language` the language that a
// voice channel bot is to play its clips in (the empty text when the page gave none); max_audio
// recognises a microphone clip and hands a heard phrase to the engine. max_audio holds its worker
// for the whole recognition, so like the file methods it is for a request's worker only, never for
// the main thread.
class MaxMethods {
 public:
  using VoiceLanguageSink = std::function<void(std::string_view lang)>;

  MaxMethods(shell::Shell& shell, std::shared_ptr<max::Ears> ears, std::string model_url,
             VoiceLanguageSink on_voice_language)
      : shell_(shell),
        ears_(std::move(ears)),
        model_url_(std::move(model_url)),
        on_voice_language_(std::move(on_voice_language)) {}

  // The rows of the four methods, and their answers.
  static const bridge::MethodGroup methods;
  struct Answers;

  // Shared with whatever else brings speech, and with a running download.
  const std::shared_ptr<max::Ears>& ears() const { return ears_; }

 private:
  bridge::Reply hear(const json::Value& params);

  shell::Shell& shell_;
  const std::shared_ptr<max::Ears> ears_;
  const std::string model_url_;
  const VoiceLanguageSink on_voice_language_;
};

// The folder of libwhisper.so and its libggml*.so: the program's own folder, as the build leaves
// them, or `../lib/corvane` beside it, as they are installed. The program's own folder when
// neither holds the library, so that the first recognition says what is missing.
Path speech_library_folder(const Path& program_folder);

// The folder of the running program.
Path program_folder();

}  // namespace corvane::native
