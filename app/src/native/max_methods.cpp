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
  return fs::is_regular_file(folder / whisper_library_file, error);
}

}  // namespace

bridge::MethodOutcome MaxMethods::handle_request(std::string_view method,
                                                 const json::Value& params) {
  if (method == "max_status") {
    return bridge::reply(max::status(*ears_));
  }
  if (method == "max_prepare") {
    max::prepare_model(ears_, model_url_);
    return bridge::reply(max::status(*ears_));
  }
  if (method == "max_config") {
    on_voice_language_(max::configure(*ears_, params));
    return bridge::null_reply();
  }
  if (method == "max_audio") {
    return hear(params);
  }
  return bridge::pass;
}

bridge::Reply MaxMethods::hear(const json::Value& params) {
  const std::string text = TRY(max::recognize_task(*ears_, bridge::string_param(params, "pcm")));
  if (!text.empty()) {
    logger.info("max heard: {}", text);
    shell_.send_engine_command(
        engine::MaxHeard{.text = text, .comments = max::comments_enabled(*ears_)});
  }
  return bridge::reply(json::object("text", text));
}

Path speech_library_folder(const Path& program_folder) {
  const Path installed = (program_folder / installed_library_folder).lexically_normal();
  if (!holds_library(program_folder) && holds_library(installed)) {
    return installed;
  }
  return program_folder;
}

Path program_folder() {
  std::error_code error;
  const Path program = fs::read_symlink("/proc/self/exe", error);
  return error ? fs::current_path(error) : program.parent_path();
}

}  // namespace corvane::native
