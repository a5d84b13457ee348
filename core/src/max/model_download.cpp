/*
 * Downloads the model into a ".part" file and renames it once its length is accepted.
 * prepare_model claims the download by setting the state, then a detached thread runs
 * download_model, which calls fetch and records the outcome in the status.
 */
#include "max/model_download.h"

#include <thread>

#include "base/thread.h"
#include "http/get.h"
#include "logging/log.h"

namespace corvane::max {
namespace {

constexpr logging::Target logger("corvane_app_lib::ears");
constexpr uint64_t smallest_model_bytes = 10'000'000;

Status fetch(Ears& ears, const std::string& url) {
  const Path model = ears.model_path();
  Path part = model;
  part += ".part";
  TRY(create_folder(model.parent_path()));
  std::optional<File> file;
  uint64_t received = 0;
  const auto on_head = [&](const http::Head& head) -> Status {
    ears.update_status(
        [&](ModelStatus& status) { status.total = head.content_length.value_or(0); });
    file = TRY(File::create(part));
    return {};
  };
  const auto on_body = [&](ByteView bytes) -> Status {
    TRY(file->write(bytes));
    received += bytes.size();
    ears.update_status([&](ModelStatus& status) { status.got += bytes.size(); });
    return {};
  };
  const Status fetched = http::get({.url = url}, on_head, on_body);
  // Closes the file before it is removed or renamed.
  file.reset();
  if (!fetched && fetched.error() != http::incomplete_download) {
    return fetched;
  }
  const uint64_t total = ears.model_status().total;
  // A total of 0 means no length was announced, so just the minimum applies. 9,999,999 bytes fail
  // even when exactly that many were announced.
  if (!fetched || received < smallest_model_bytes || (total != 0 && total != received)) {
    std::ignore = remove_file(part);
    return fail(std::string(http::incomplete_download));
  }
  return rename_file(part, model);
}

}  // namespace

ModelStatusReply status(const Ears& ears) {
  const ModelStatus copy = ears.model_status();
  return {copy.model, copy.got, copy.total, copy.error};
}

void prepare_model(const std::shared_ptr<Ears>& ears, std::string url) {
  // Test and change share one update, and the counters restart at zero for a retry.
  const bool start = ears->update_status([](ModelStatus& status) {
    if (status.model == ModelState::downloading || status.model == ModelState::ready) {
      return false;
    }
    status = {.error = std::nullopt, .model = ModelState::downloading, .got = 0, .total = 0};
    return true;
  });
  if (!start) {
    return;
  }
  try {
    // The captured shared_ptr keeps ears alive for as long as the detached thread needs it.
    std::thread([ears, url = std::move(url)] {
      run_guarded("speech model download", [&] { download_model(*ears, url); });
    }).detach();
  } catch (const std::exception& error) {
    // Without this, a thread that could not start would leave the state at downloading, and each
    // later request would be turned away.
    ears->update_status([&](ModelStatus& status) {
      status.model = ModelState::error;
      status.error = error.what();
    });
  }
}

void download_model(Ears& ears, const std::string& url) {
  Status done;
  try {
    done = fetch(ears, url);
  } catch (const std::exception& error) {
    done = fail(error.what());
  }
  if (!done) {
    logger.warn("speech model download: {}", done.error());
  }
  ears.update_status([&](ModelStatus& status) {
    status.model = done ? ModelState::ready : ModelState::error;
    if (!done) {
      status.error = done.error();
    }
  });
}

}  // namespace corvane::max
