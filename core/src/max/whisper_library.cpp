/*
 * Loads the speech recognition library at run time and calls it through a table of function
 * pointers. Its parameter records are kept as plain bytes and changed at fixed offsets, which hold
 * for one version alone, so open() checks the version and the defaults before it hands out a
 * library. A caller then loads a model, makes a state, adjusts the greedy parameters, runs, and
 * reads the segments from the state. What the library hands out goes back through the matching
 * free function.
 */
#include "max/whisper_library.h"

#include <cstring>

#include <dlfcn.h>

namespace corvane::max {
namespace {

constexpr int sampling_greedy = 0;

// Offsets in the records of 1.8.3 on x86-64.
namespace context_field {
constexpr size_t use_gpu = 0;
constexpr size_t flash_attn = 1;
constexpr size_t gpu_device = 4;
constexpr size_t dtw_token_timestamps = 8;
}  // namespace context_field

namespace full_field {
constexpr size_t n_threads = 4;
constexpr size_t translate = 20;
constexpr size_t no_context = 21;
constexpr size_t single_segment = 23;
constexpr size_t print_special = 24;
constexpr size_t print_progress = 25;
constexpr size_t print_realtime = 26;
constexpr size_t print_timestamps = 27;
constexpr size_t initial_prompt = 72;
constexpr size_t language = 104;
constexpr size_t suppress_blank = 113;
constexpr size_t suppress_nst = 114;
constexpr size_t temperature = 116;
// Four floats in a row, at 128, 132, 136 and 140, just before greedy_best_of at 144.
constexpr size_t greedy_defaults = 128;
constexpr size_t greedy_best_of = 144;
}  // namespace full_field

// The type of `value` decides how many bytes are overwritten: `false` writes one, `int32_t{0}`
// four. It must therefore be the field's exact type, and offset plus size must stay within the
// record. Copying bytes avoids any question of alignment or aliasing.
template <typename T, size_t N>
void put(std::array<std::byte, N>& bytes, size_t offset, T value) {
  static_assert(std::is_trivially_copyable_v<T>);
  std::memcpy(bytes.data() + offset, &value, sizeof value);
}

template <typename T, size_t N>
T get(const std::array<std::byte, N>& bytes, size_t offset) {
  T value{};
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

}  // namespace

// These signatures are a promise that nothing verifies, since a symbol is looked up by name alone.
// The parameter records travel by value, so their size and alignment must also match the library's
// own.
struct WhisperLibrary::Functions {
  using LoadAll = void (*)(const char*);
  using Version = const char* (*)();
  using ContextDefaults = WhisperContextParams (*)();
  using InitModel = WhisperContext* (*)(const char*, WhisperContextParams);
  using FreeModel = void (*)(WhisperContext*);
  using InitState = WhisperState* (*)(WhisperContext*);
  using FreeState = void (*)(WhisperState*);
  using FullDefaults = WhisperFullParams (*)(int);
  using Full = int (*)(WhisperContext*, WhisperState*, WhisperFullParams, const float*, int);
  using SegmentCount = int (*)(WhisperState*);
  using SegmentText = const char* (*)(WhisperState*, int);

  ContextDefaults context_defaults = nullptr;
  InitModel init_model = nullptr;
  FreeModel free_model = nullptr;
  InitState init_state = nullptr;
  FreeState free_state = nullptr;
  FullDefaults full_defaults = nullptr;
  Full full = nullptr;
  SegmentCount segment_count = nullptr;
  SegmentText segment_text = nullptr;
};

namespace {

// The pointer type is taken from the variable passed in, so that declaration decides how the
// symbol will be called.
template <typename Function>
Status find(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  if (!function) {
    return fail("speech recognition library: {} is missing", name);
  }
  return {};
}

Result<void*> load(const Path& file) {
  // RTLD_NOW resolves the functions at once, so a missing dependency fails here with a text
  // instead of in the middle of a recognition. RTLD_LOCAL keeps the symbols out of the lookups of
  // libraries loaded later. The handle must stay open as long as a pointer found through it is in
  // use.
  void* library = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    // Reading the error clears it, so it is read once and kept.
    const char* error = dlerror();
    return fail("speech recognition library: {}", error ? error : file.string());
  }
  return library;
}

}  // namespace

// Changes the library's defaults rather than filling a blank record, so fields not named here keep
// their values. The model runs on the CPU.
void set_context_params(WhisperContextParams& params) {
  put(params.bytes, context_field::use_gpu, false);
  put(params.bytes, context_field::flash_attn, false);
  put(params.bytes, context_field::gpu_device, int32_t{0});
  put(params.bytes, context_field::dtw_token_timestamps, false);
}

// Expects a record from greedy_params(). The prompt and the language go in as pointers, so their
// texts must live until the run is over.
void set_full_params(WhisperFullParams& params, const RecognitionSettings& settings) {
  put(params.bytes, full_field::greedy_best_of, int32_t{1});
  put(params.bytes, full_field::n_threads, settings.threads);
  put(params.bytes, full_field::translate, false);
  // Each utterance stands alone: text from an earlier run does not steer the next.
  put(params.bytes, full_field::no_context, true);
  put(params.bytes, full_field::single_segment, true);
  put(params.bytes, full_field::print_special, false);
  put(params.bytes, full_field::print_progress, false);
  put(params.bytes, full_field::print_realtime, false);
  put(params.bytes, full_field::print_timestamps, false);
  put(params.bytes, full_field::initial_prompt, settings.initial_prompt);
  put(params.bytes, full_field::language, settings.language);
  put(params.bytes, full_field::suppress_blank, true);
  put(params.bytes, full_field::suppress_nst, true);
  // Zero makes decoding take the likeliest token instead of sampling.
  put(params.bytes, full_field::temperature, 0.0f);
}

// Tests the offsets by reading known defaults through them; with a shifted layout the values would
// hardly all match. The floats are compared exactly because they are constants on both sides, not
// results of arithmetic.
bool has_expected_defaults(const WhisperFullParams& params) {
  constexpr std::array<float, 4> greedy{0.2f, 2.4f, -1.0f, 0.6f};
  constexpr int32_t best_of = 5;
  for (size_t i = 0; i < greedy.size(); ++i) {
    if (get<float>(params.bytes, full_field::greedy_defaults + i * sizeof(float)) != greedy[i]) {
      return false;
    }
  }
  const auto* language = get<const char*>(params.bytes, full_field::language);
  // The null test must come before the string_view, which would read through the pointer.
  return get<int32_t>(params.bytes, full_field::greedy_best_of) == best_of && language &&
         std::string_view(language) == "en";
}

// For the failures of run(); 0 means success there but would get the generic text here.
std::string whisper_error_text(int code) {
  switch (code) {
    case -1:
      return "Failed to calculate the spectrogram for some reason.";
    case 7:
      return "Failed to run the encoder.";
    case 8:
      return "Failed to run the decoder.";
    default:
      return fmt::format("Generic whisper error. Varies depending on the function. Error code: {}",
                         code);
  }
}

Result<std::shared_ptr<const WhisperLibrary>> WhisperLibrary::open(const Path& folder) {
  // The back ends must be loaded before a model, or the library aborts the process.
  void* ggml = TRY(load(folder / "libggml.so"));
  Functions::LoadAll load_all = nullptr;
  TRY(find(ggml, "ggml_backend_load_all_from_path", load_all));
  void* whisper = TRY(load(folder / "libwhisper.so"));
  Functions::Version version = nullptr;
  TRY(find(whisper, "whisper_version", version));
  // Checked before the other functions are looked up, so a different release is reported by its
  // version and not by whichever symbol it happens to lack.
  const char* found = version();
  if (!found || std::string_view(found) != whisper_version_expected) {
    return fail("speech recognition library: version {}, expected {}", found ? found : "unknown",
                whisper_version_expected);
  }
  auto functions = std::make_shared<Functions>();
  TRY(find(whisper, "whisper_context_default_params", functions->context_defaults));
  TRY(find(whisper, "whisper_init_from_file_with_params_no_state", functions->init_model));
  TRY(find(whisper, "whisper_free", functions->free_model));
  TRY(find(whisper, "whisper_init_state", functions->init_state));
  TRY(find(whisper, "whisper_free_state", functions->free_state));
  TRY(find(whisper, "whisper_full_default_params", functions->full_defaults));
  TRY(find(whisper, "whisper_full_with_state", functions->full));
  TRY(find(whisper, "whisper_full_n_segments_from_state", functions->segment_count));
  TRY(find(whisper, "whisper_full_get_segment_text_from_state", functions->segment_text));
  // This call already returns a record by value, so it has to wait until the version is known to
  // match.
  if (!has_expected_defaults(functions->full_defaults(sampling_greedy))) {
    return fail("speech recognition library: its parameters are not those of {}",
                whisper_version_expected);
  }
  // Comes after the checks, so a library that is refused has not loaded any back ends.
  load_all(folder.c_str());
  return std::shared_ptr<const WhisperLibrary>(new WhisperLibrary(std::move(functions)));
}

// The context comes without a state, so new_state() is needed before run(). Gives null when the
// model cannot be loaded.
WhisperContext* WhisperLibrary::load_model(const char* path) const {
  WhisperContextParams params = functions_->context_defaults();
  set_context_params(params);
  return functions_->init_model(path, params);
}

void WhisperLibrary::free_model(WhisperContext* context) const {
  functions_->free_model(context);
}

// The state holds the working memory and the results of a run, apart from the model's weights.
// Free it before its context.
WhisperState* WhisperLibrary::new_state(WhisperContext* context) const {
  return functions_->init_state(context);
}

void WhisperLibrary::free_state(WhisperState* state) const {
  functions_->free_state(state);
}

WhisperFullParams WhisperLibrary::greedy_params() const {
  return functions_->full_defaults(sampling_greedy);
}

// `count` is in samples, not bytes. Gives 0 on success; the text stays in `state` until it is read
// from there.
int WhisperLibrary::run(WhisperContext* context, WhisperState* state,
                        const WhisperFullParams& params, const float* samples, int count) const {
  return functions_->full(context, state, params, samples, count);
}

int WhisperLibrary::segment_count(WhisperState* state) const {
  return functions_->segment_count(state);
}

// Segments count from 0 to segment_count() - 1. The text belongs to the state, so copy it before
// the state is freed or used for another run.
const char* WhisperLibrary::segment_text(WhisperState* state, int segment) const {
  return functions_->segment_text(state, segment);
}

}  // namespace corvane::max
