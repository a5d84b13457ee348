/*
 * Runs downloads against a local canned server and checks the reported status and the files left
 * on disk. The fixture calls download_model directly, so its result is final on return; the retry
 * test goes through prepare_model and has to poll.
 */
#include "max/model_download.h"

#include <atomic>
#include <thread>

#include <gmock/gmock.h>

#include "base/clock.h"
#include "base/json.h"
#include "base/testing/results.h"
#include "base/testing/temp_folder.h"
#include "http/testing/canned_server.h"

namespace corvane::max {
namespace {

using corvane::testing::must;
using http::testing::CannedServer;
using ::testing::EndsWith;
using ::testing::Optional;

class Download : public ::testing::Test {
 protected:
  ModelStatusReply fetch(std::string answer) {
    const CannedServer server([&](std::string_view) { return answer; });
    download_model(ears, server.url("/model.bin"));
    return status(ears);
  }

  corvane::testing::TempFolder folder;
  Ears ears{folder.path() / "models", folder.path()};
};

TEST_F(Download, StartsMissingAndReadyOnlyWithAWholeModel) {
  EXPECT_EQ(json::write(status(ears)), R"({"model":"missing","got":0,"total":0,"error":null})");
  const Path part = folder.path() / "models/ggml-base-q5_1.bin.part";

  // One byte below the minimum, although the announced length matches.
  EXPECT_EQ(fetch(http::testing::response(200, std::string(9'999'999, 'm'))),
            (ModelStatusReply{ModelState::error, 9'999'999, 9'999'999, "incomplete download"}));
  EXPECT_FALSE(fs::exists(part));

  std::string announced = "HTTP/1.1 200 OK\r\nContent-Length: 12000000\r\n\r\n";
  // Long enough, but 1,000,000 bytes short of the announcement. Just the error is compared,
  // because got keeps adding up when download_model is called without prepare_model.
  EXPECT_EQ(fetch(announced + std::string(11'000'000, 'm')).error, "incomplete download");
  EXPECT_FALSE(fs::exists(part));

  EXPECT_THAT(fetch("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n").error,
              Optional(EndsWith("/model.bin: status code 404")));

  // No length is announced, so total stays 0 and the size minimum alone decides.
  const std::string unannounced = "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n";
  EXPECT_EQ(fetch(unannounced + std::string(12'000'000, 'm')).model, ModelState::ready);
  EXPECT_EQ(fs::file_size(ears.model_path()), 12'000'000u);
  EXPECT_FALSE(fs::exists(part));
}

// A download that failed leaves the way open: the next prepare starts afresh from nothing.
TEST_F(Download, AFailedDownloadIsTriedAgainFromTheStart) {
  std::atomic<int> asked = 0;
  const CannedServer server([&](std::string_view) {
    const bool first = ++asked == 1;
    return http::testing::response(200, std::string(first ? 100 : 12'000'000, 'm'));
  });
  const auto shared = std::make_shared<Ears>(folder.path() / "models", folder.path());
  const auto settled = [&] {
    // The deadline turns a download that never settles into a failed expectation instead of a
    // hanging test.
    const Instant deadline = SteadyClock::now() + std::chrono::seconds(60);
    while (status(*shared).model == ModelState::downloading && SteadyClock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return status(*shared);
  };
  // The state is already downloading when this returns, so settled cannot mistake the earlier
  // state for the outcome.
  prepare_model(shared, server.url("/model.bin"));
  EXPECT_EQ(settled(), (ModelStatusReply{ModelState::error, 100, 100, "incomplete download"}));
  prepare_model(shared, server.url("/model.bin"));
  // got is 12,000,000 and not 12,000,100, which shows that the second attempt began counting from
  // zero.
  EXPECT_EQ(settled(), (ModelStatusReply{ModelState::ready, 12'000'000, 12'000'000, std::nullopt}));
  EXPECT_EQ(asked, 2);
}

TEST_F(Download, PrepareFetchesNothingWhenTheModelIsThere) {
  // Written before Ears is constructed, because the constructor looks for the file. Its five bytes
  // suffice, as no size is checked there.
  must(write_file(folder.path() / "ggml-base-q5_1.bin", "model"));
  auto ready = std::make_shared<Ears>(folder.path(), folder.path());
  prepare_model(ready, "http://127.0.0.1:1/never");
  // Had a download been started, the state would have left ready.
  EXPECT_EQ(status(*ready).model, ModelState::ready);
}

}  // namespace
}  // namespace corvane::max
