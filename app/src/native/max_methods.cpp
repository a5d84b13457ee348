/*
 * Connects the page's voice methods to the speech recogniser and the engine, and finds the folder
 * that the recogniser's library is loaded from. The methods share one Ears object, and a clip that
 * yields text is both answered to the page and sent to the engine as a command.
 */
#include "native/max_methods.h"

#include "bridge/params.h"
#include "logging/log.h"
#include "max/model_download.h"

namespace corvane::native {
namespace {

constexpr logging::Target logger("corvane_app_lib::native");
constexpr std::string_view whisper_library_file = "libwhisper.so";
constexpr std::string_view installed_library_folder = "../lib/corvane";

bool holds_library(const Path& folder) {
  std::error_code error;
  // The form with an error code makes a missing or unreadable folder count as having no library,
  // where the other form would throw.
  return fs::is_regular_file(folder / whisper_library_file, error);
}

}  // namespace

bridge::Reply MaxMethods::hear(const json::Value& params) {
  const std::string text = TRY(max::recognize_task(*ears_, bridge::string_param(params, "pcm")));
  // An empty result means that nothing was heard: the page still gets its empty text, but the
  // engine gets no command.
  if (!text.empty()) {
    logger.info("max heard: {}", text);
    shell_.send_engine_command(
        engine::MaxHeard{.text = text, .comments = max::comments_enabled(*ears_)});
  }
  return bridge::reply(json::object("text", text));
}

struct MaxMethods::Answers {
  static bridge::Reply status(MaxMethods& voice, const bridge::WindowCall&) {
    return bridge::reply(max::status(*voice.ears_));
  }
  static bridge::Reply prepare(MaxMethods& voice, const bridge::WindowCall&) {
    // Gets the shared pointer itself and not just a reference, so a download can keep the Ears
    // alive. The reply is the status right after the start.
    max::prepare_model(voice.ears_, voice.model_url_);
    return bridge::reply(max::status(*voice.ears_));
  }
  static bridge::Reply config(MaxMethods& voice, const bridge::WindowCall& call) {
    // The settings are stored first, and the language that configure returns goes straight to the
    // sink.
    voice.on_voice_language_(max::configure(*voice.ears_, call.params));
    return bridge::null_reply();
  }
  static bridge::Reply audio(MaxMethods& voice, const bridge::WindowCall& call) {
    return voice.hear(call.params);
  }
};

namespace {

using enum bridge::WhileFollowing;
using enum bridge::ForOverlay;
using bridge::Tier::native;
using Answers = MaxMethods::Answers;

constexpr auto rows = std::to_array<bridge::HostMethod<MaxMethods>>({
    {"max_status", Answers::status, native, local, denied},
    {"max_prepare", Answers::prepare, native, local, denied},
    {"max_config", Answers::config, native, local, denied},
    {"max_audio", Answers::audio, native, local, denied},
});

}  // namespace

constinit const bridge::MethodGroup MaxMethods::methods = rows;

Path speech_library_folder(const Path& program_folder) {
  // Worked out as text, without touching the disk: /opt/x/bin becomes /opt/x/lib/corvane.
  const Path installed = (program_folder / installed_library_folder).lexically_normal();
  // The program's own folder wins when both hold the library.
  if (!holds_library(program_folder) && holds_library(installed)) {
    return installed;
  }
  return program_folder;
}

// On Linux /proc/self/exe links to the running program, whatever the current folder is. If it
// cannot be read, the current folder is used, and if that fails too the path is empty.
Path program_folder() {
  std::error_code error;
  const Path program = fs::read_symlink("/proc/self/exe", error);
  return error ? fs::current_path(error) : program.parent_path();
}

}  // namespace corvane::native
