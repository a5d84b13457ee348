#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/file.h"
#include "base/json/describe.h"
#include "base/json/value.h"
#include "base/result.h"
#include "max/whisper_library.h"

// Offline recognition of the driver's spoken questions: mono float samples at 16 kHz in, text out.
namespace corvane::max {

inline constexpr std::string_view model_file_name = "ggml-base-q5_1.bin";

// The speech language, comments and the voice roads, as the interface last sent them.
struct EarsConfig {
  std::string lang;
  bool enabled = false;
  bool comments = false;
  bool discord = false;
};

// Whether the model is in the models folder, on its way there, or failed to come.
enum class ModelState { missing, downloading, ready, error };
JSON_ENUM(ModelState, "missing", "downloading", "ready", "error")

// Where the model stands.
struct ModelStatus {
  std::optional<std::string> error;
  ModelState model = ModelState::missing;
  uint64_t got = 0;
  uint64_t total = 0;
};

// The speech state of the process, shared by every road that brings speech. The model is loaded by
// the first recognition that finds its file and kept until the process ends; recognitions run one
// at a time. Locks are taken recognition before context, settings before status.
class Ears {
 public:
  // `models_folder` holds the model; `library_folder` holds libwhisper.so and libggml*.so.
  Ears(Path models_folder, Path library_folder);
  // Waits for a running recognition, and frees the model.
  ~Ears();
  Ears(const Ears&) = delete;
  Ears& operator=(const Ears&) = delete;

  Path model_path() const { return models_folder_ / model_file_name; }

  EarsConfig config() const;
  void set_config(EarsConfig config);

  // The settings, while the Discord road is on and the model ready.
  std::optional<EarsConfig> listening_config() const;

  ModelStatus model_status() const;
  // Changes the status under its lock; gives what `change` returns.
  template <typename Change>
  auto update_status(Change change) {
    const std::lock_guard lock(status_mutex_);
    return change(status_);
  }

  // Blocks for the whole run; never call it on a window's event loop. The error texts are the
  // user's: "model" while there is no model file.
  Result<std::string> recognize(std::span<const float> samples, std::string_view lang);

 private:
  struct Model {
    std::shared_ptr<const WhisperLibrary> library;
    WhisperContext* context = nullptr;
  };

  Result<Model> model();
  Result<std::string> recognize_locked(std::span<const float> samples, std::string_view lang);

  const Path models_folder_;
  const Path library_folder_;
  std::mutex recognition_mutex_;
  std::mutex context_mutex_;
  std::optional<Model> model_;
  mutable std::mutex settings_mutex_;
  EarsConfig config_;
  mutable std::mutex status_mutex_;
  ModelStatus status_;
};

// 16-bit little-endian samples in standard base64, as the page records them.
Result<std::vector<float>> decode_pcm(std::string_view pcm);

// "en" for exactly "en", "pt" for anything else.
std::string_view whisper_language(std::string_view lang);
// The command vocabulary that steers the recogniser in that language.
const char* initial_prompt(std::string_view whisper_language);

// Between 1.25 s and 8 s: padded with silence, or cut.
std::vector<float> fit_samples(std::span<const float> samples);

// The decoder of `max_audio`, then the recognition in the current language.
Result<std::string> recognize_task(Ears& ears, std::string_view pcm);

std::string current_language(const Ears& ears);
bool comments_enabled(const Ears& ears);

// Stores the settings of max_config, each member that is missing or of another kind as its
// default. Gives the `lang` text for the Discord bot's clips, empty when there is none.
std::string configure(Ears& ears, const json::Value& params);

// One utterance captured in the voice channel, on the thread that captured it: recognised while
// voice commands and the Discord road are on and the model is ready; a text is handed to `send`
// with the comments switch. Failures only reach the debug log.
using SendHeard = std::function<void(std::string text, bool comments)>;
void hear_utterance(Ears& ears, std::span<const float> samples, const SendHeard& send);

}  // namespace corvane::max
