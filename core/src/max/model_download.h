#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/json/describe.h"
#include "max/speech.h"

// The speech model is not installed with the program: it is fetched into the models folder on the
// driver's request, while the interface polls the status.
namespace corvane::max {

// The reply of max_status and max_prepare.
struct ModelStatusReply {
  ModelState model = ModelState::missing;
  uint64_t got = 0;
  uint64_t total = 0;
  std::optional<std::string> error;

  bool operator==(const ModelStatusReply&) const = default;
};
JSON_RECORD(ModelStatusReply, (model, got, total, error))

ModelStatusReply status(const Ears& ears);

// Starts a download from `url` on a thread of its own, unless the model is there or coming; a
// failed download can be tried again.
void prepare_model(const std::shared_ptr<Ears>& ears, std::string url);

// The download itself, reporting only through the status and the log. A body shorter than
// 10,000,000 bytes, or not as long as announced, is no model.
void download_model(Ears& ears, const std::string& url);

}  // namespace corvane::max
