#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "base/file.h"
#include "base/result.h"

// The speech recogniser, whisper.cpp 1.8.3, loaded at run time from the folder that holds
// libwhisper.so and its libggml*.so. It ships no header, so the few functions and the two records
// that we use are declared here for that version alone; `open` checks the version and the
// defaults of the records before anything else is called, so another build gives an error text
// instead of a crash.
namespace corvane::max {

inline constexpr std::string_view whisper_version_expected = "1.8.3";

// The records pass by value; only their size and alignment matter to the call, and the fields we
// set are written at their offsets.
struct alignas(8) WhisperContextParams {
  std::array<std::byte, 48> bytes;
};
struct alignas(8) WhisperFullParams {
  std::array<std::byte, 304> bytes;
};

// What one recognition sets, on top of the library's greedy defaults.
struct RecognitionSettings {
  int32_t threads = 2;
  // Both must outlive the run.
  const char* initial_prompt = nullptr;
  const char* language = nullptr;
};

// CPU only.
void set_context_params(WhisperContextParams& params);
void set_full_params(WhisperFullParams& params, const RecognitionSettings& settings);

// Whether the greedy defaults read back as this version writes them.
bool has_expected_defaults(const WhisperFullParams& params);

// The text of a return code of whisper_full_with_state.
std::string whisper_error_text(int code);

struct WhisperContext;
struct WhisperState;

// The loaded library. It stays loaded until the process ends.
class WhisperLibrary {
 public:
  static Result<std::shared_ptr<const WhisperLibrary>> open(const Path& folder);

  // Null when the model does not load.
  WhisperContext* load_model(const char* path) const;
  // After its last state is freed.
  void free_model(WhisperContext* context) const;
  WhisperState* new_state(WhisperContext* context) const;
  void free_state(WhisperState* state) const;
  WhisperFullParams greedy_params() const;
  int run(WhisperContext* context, WhisperState* state, const WhisperFullParams& params,
          const float* samples, int count) const;
  int segment_count(WhisperState* state) const;
  // Null for a segment without text.
  const char* segment_text(WhisperState* state, int segment) const;

 private:
  struct Functions;
  explicit WhisperLibrary(std::shared_ptr<const Functions> functions)
      : functions_(std::move(functions)) {}

  std::shared_ptr<const Functions> functions_;
};

}  // namespace corvane::max
