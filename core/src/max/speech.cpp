/*
 * Turns recorded speech into text with the whisper library. recognize takes one recording at a
 * time, loads the model on first use and keeps it for later calls, while every run gets a fresh
 * state. Settings and status have locks of their own, so they can be read during a recognition.
 * Sound arrives either as base64 text through recognize_task or as samples through hear_utterance,
 * which also checks the settings and sends on what was heard.
 */
#include "max/speech.h"

#include <algorithm>
#include <thread>

#include "base/encoding.h"
#include "base/scope_exit.h"
#include "base/text.h"
#include "logging/log.h"

namespace corvane::max {
namespace {

constexpr size_t shortest_samples = 20000;
constexpr size_t longest_samples = 128000;
constexpr float pcm_full_scale = 32768.0f;
constexpr unsigned threads_max = 4;
constexpr unsigned threads_unknown = 2;
constexpr logging::Target logger("corvane_app_lib");
constexpr std::string_view no_context_text = "Failed to create a new whisper context.";

int32_t recognition_threads() {
  const unsigned reported = std::thread::hardware_concurrency();
  // The count is 0 when the system cannot tell, which gives 2 threads; a machine reporting 16 gets
  // 4.
  return static_cast<int32_t>(reported == 0 ? threads_unknown : std::min(reported, threads_max));
}

}  // namespace

Ears::Ears(Path models_folder, Path library_folder)
    : models_folder_(std::move(models_folder)), library_folder_(std::move(library_folder)) {
  // With an error code the check does not throw, and a folder that cannot be read counts as a
  // missing model.
  std::error_code error;
  status_.model =
      fs::is_regular_file(model_path(), error) ? ModelState::ready : ModelState::missing;
}

std::optional<EarsConfig> Ears::listening_config() const {
  const std::lock_guard settings(settings_mutex_);
  if (!config_.enabled || !config_.discord) {
    return std::nullopt;
  }
  // Taken while the settings lock is held. Code that needs both locks must take them in this
  // order, or two threads could block each other.
  const std::lock_guard status(status_mutex_);
  return status_.model == ModelState::ready ? std::optional(config_) : std::nullopt;
}

Ears::~Ears() {
  // Waits for a running recognition to end before the context is freed. The order of the two locks
  // is the one recognize follows when it calls model().
  const std::lock_guard recognition(recognition_mutex_);
  const std::lock_guard context(context_mutex_);
  if (model_) {
    model_->library->free_model(model_->context);
  }
}

ModelStatus Ears::model_status() const {
  const std::lock_guard lock(status_mutex_);
  return status_;
}

EarsConfig Ears::config() const {
  const std::lock_guard lock(settings_mutex_);
  return config_;
}

void Ears::set_config(EarsConfig config) {
  const std::lock_guard lock(settings_mutex_);
  config_ = std::move(config);
}

Result<Ears::Model> Ears::model() {
  const std::lock_guard lock(context_mutex_);
  if (model_) {
    return *model_;
  }
  const Path path = model_path();
  std::error_code error;
  // Looks at the disk and not at the status, so a model put there by other means is found too.
  if (!fs::is_regular_file(path, error)) {
    return fail("model");
  }
  const std::string text = path.string();
  if (!is_valid_utf8(text)) {
    return fail("path");
  }
  auto library = TRY(WhisperLibrary::open(library_folder_));
  WhisperContext* context = library->load_model(text.c_str());
  if (!context) {
    return fail(std::string(no_context_text));
  }
  // Stored last, after every check: a failed load leaves model_ empty, and the next call tries
  // again.
  model_ = Model{std::move(library), context};
  return *model_;
}

Result<std::string> Ears::recognize(std::span<const float> samples, std::string_view lang) {
  const std::lock_guard lock(recognition_mutex_);
  // The library is C++ inside and can throw, as for a vocabulary without a blank.
  try {
    return recognize_locked(samples, lang);
  } catch (const std::exception& error) {
    return fail("speech recognition: {}", error.what());
  }
}

// The caller must hold recognition_mutex_.
Result<std::string> Ears::recognize_locked(std::span<const float> samples, std::string_view lang) {
  const Model model = TRY(this->model());
  WhisperState* state = model.library->new_state(model.context);
  if (!state) {
    return fail(std::string(no_context_text));
  }
  // Frees the state on each way out, exceptions included. The local copy of model was declared
  // earlier and so is still there when this runs.
  const ScopeExit free_state([&] { model.library->free_state(state); });
  const std::string_view language = whisper_language(lang);
  WhisperFullParams params = model.library->greedy_params();
  set_full_params(params, {.threads = recognition_threads(),
                           .initial_prompt = initial_prompt(language),
                           .language = language.data()});
  const std::vector<float> fitted = fit_samples(samples);
  const int code = model.library->run(model.context, state, params, fitted.data(),
                                      static_cast<int>(fitted.size()));
  if (code != 0) {
    return fail(whisper_error_text(code));
  }
  std::string text;
  const int segments = model.library->segment_count(state);
  for (int i = 0; i < segments; ++i) {
    if (const char* segment = model.library->segment_text(state, i)) {
      text += repair_utf8(segment);
    }
  }
  return std::string(trim(text));
}

Result<std::vector<float>> decode_pcm(std::string_view pcm) {
  const Bytes bytes = TRY(from_base64(pcm));
  // An odd last byte is dropped by the division.
  std::vector<float> samples(bytes.size() / 2);
  for (size_t i = 0; i < samples.size(); ++i) {
    const auto low = static_cast<uint16_t>(bytes[2 * i]);
    const auto high = static_cast<uint16_t>(bytes[2 * i + 1]);
    // Low byte first, then read as signed: the bytes 00 40 make 16384 and give 0.5, while 00 80
    // make -32768 and give -1.0.
    const auto value = static_cast<int16_t>(static_cast<uint16_t>(low | (high << 8)));
    samples[i] = static_cast<float>(value) / pcm_full_scale;
  }
  return samples;
}

std::string_view whisper_language(std::string_view lang) {
  // Every setting other than exactly "en" means Portuguese, "pt-BR" among them.
  return lang == "en" ? "en" : "pt";
}

// The prompt steers whisper towards the phrases a driver is likely to say. It is a literal, so the
// pointer stays valid for the whole run.
const char* initial_prompt(std::string_view whisper_language) {
  if (whisper_language == "en") {
    return "last lap, best lap, fuel, how many laps, position, gap ahead, gap behind, tyres, "
           "brakes, box, pit, quiet, say again.";
  }
  return "última volta, melhor volta, combustível, quantas voltas, posição, para o da frente, "
         "para o de trás, pneus, freios, box, silêncio, repete.";
}

std::vector<float> fit_samples(std::span<const float> samples) {
  std::vector<float> fitted(
      samples.begin(),
      samples.begin() + static_cast<ptrdiff_t>(std::min(samples.size(), longest_samples)));
  if (fitted.size() < shortest_samples) {
    fitted.resize(shortest_samples, 0.0f);
  }
  return fitted;
}

Result<std::string> recognize_task(Ears& ears, std::string_view pcm) {
  const std::vector<float> samples = TRY(decode_pcm(pcm));
  return ears.recognize(samples, current_language(ears));
}

std::string current_language(const Ears& ears) {
  return ears.config().lang;
}

bool comments_enabled(const Ears& ears) {
  return ears.config().comments;
}

std::string configure(Ears& ears, const json::Value& params) {
  // A flag that is absent or not a boolean counts as false. The whole configuration is replaced,
  // so a field left out does not keep its earlier value.
  const auto flag = [&](std::string_view name) { return params[name].as_bool().value_or(false); };
  const std::string* lang = params["lang"].as_string();
  ears.set_config({.lang = lang ? *lang : "pt-BR",
                   .enabled = flag("enabled"),
                   .comments = flag("comments"),
                   .discord = flag("discord")});
  // Echoes a language that was sent; the "pt-BR" default is stored but not reported back.
  return lang ? *lang : "";
}

void hear_utterance(Ears& ears, std::span<const float> samples, const SendHeard& send) {
  // One copy of the settings serves the whole utterance, so a change made during recognition
  // affects the next one.
  const auto listening = ears.listening_config();
  if (!listening) {
    return;
  }
  const auto text = ears.recognize(samples, listening->lang);
  if (!text) {
    // A failure is logged and nothing is sent; an empty text is dropped without a trace.
    logger.debug("max (discord): {}", text.error());
  } else if (!text->empty()) {
    send(*text, listening->comments);
  }
}

}  // namespace corvane::max
