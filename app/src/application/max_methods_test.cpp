/*
 * Tests the requests that report on the speech model, download it and feed it sound. The fixture
 * points the app at a local host that holds its answer back, so a test decides when the download
 * may finish and can look at the states missing, downloading and ready in turn. The last test
 * leaves the host out: it puts a tiny model in place beforehand and uses the real recogniser
 * library where that is installed.
 */
#include <atomic>
#include <future>
#include <thread>

#include <gmock/gmock.h>

#include "application/testing/running_app.h"
#include "base/testing/results.h"
#include "base/testing/temp_folder.h"
#include "http/testing/canned_server.h"
#include "max/testing/tiny_model.h"

namespace corvane::application {
namespace {

using corvane::testing::must;
using http::testing::CannedServer;
using testing::RunningApp;
using testing::TestPage;

// The expected status texts below repeat this number as "got", so they must change with it.
constexpr uint64_t model_bytes = 12'000'000;

// A model host on loopback that holds its one answer until the test lets it go.
class HeldModelHost {
 public:
  // Lets go of an answer that a test left held, which would otherwise still be waiting while the
  // members are destroyed.
  ~HeldModelHost() { release(); }

  std::string url() const { return server_.url("/ggml-base-q5_1.bin"); }
  int requests() const { return requests_; }
  // Gives up after a minute, so a download that never starts fails the test instead of hanging it.
  bool wait_for_request() {
    return asked_future_.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
  }
  void release() {
    // A promise can be set only once and throws the second time. Both the test and the destructor
    // call this, hence the once_flag.
    std::call_once(released_, [this] { release_.set_value(); });
  }

 private:
  std::string answer() {
    // Only the first request may set the promise. The counter is atomic because requests are
    // answered away from the test's thread.
    if (++requests_ == 1) {
      asked_.set_value();
    }
    release_future_.wait();
    // No Content-Length is sent: the end of the connection ends the body. That is why "total"
    // stays 0 even when all 12000000 bytes have come.
    return "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + std::string(model_bytes, 'm');
  }

  std::atomic<int> requests_ = 0;
  std::promise<void> asked_;
  std::shared_future<void> asked_future_ = asked_.get_future().share();
  std::promise<void> release_;
  std::shared_future<void> release_future_ = release_.get_future().share();
  std::once_flag released_;
  // Must stay the last member. Its callback uses the counter, promises and futures above, so they
  // have to exist before the server and outlast it.
  const CannedServer server_{[this](std::string_view) { return answer(); }};
};

class MaxMethods : public ::testing::Test {
 protected:
  static Options options(std::string model_url) {
    Options options;
    options.speech_model_url = std::move(model_url);
    return options;
  }

  // Gives an error's text in place of a reply, so one table can hold both kinds of answer.
  std::string ask(std::string method, std::string params = "{}") {
    const auto reply = page.request(std::move(method), std::move(params));
    return reply ? json::write(*reply) : reply.error();
  }

  // Until the download has ended one way or the other.
  std::string downloaded_status() {
    // When the time runs out the last status is returned, still "downloading", and the caller's
    // comparison fails.
    const Instant deadline = SteadyClock::now() + std::chrono::seconds(60);
    std::string status = ask("max_status");
    while (status.find(R"("model":"downloading")") != std::string::npos &&
           SteadyClock::now() < deadline) {
      std::this_thread::yield();
      status = ask("max_status");
    }
    return status;
  }

  // Declared before the app, whose options need the host's address.
  HeldModelHost host;
  RunningApp app{options(host.url())};
  TestPage page{app};
};

TEST_F(MaxMethods, WithoutAModelNothingIsRecognised) {
  EXPECT_EQ(ask("max_status"), R"({"model":"missing","got":0,"total":0,"error":null})");
  // The base64 is decoded before a model is looked for, so a broken text gets its own error even
  // without one. "AAE=" holds two bytes and is well formed, "AAE" lacks its padding, and in "AA#="
  // the "#" is character 35 at offset 2.
  const struct {
    std::string params;
    std::string answer;
  } cases[] = {
      {R"({"pcm":"AAE="})", "model"},
      {R"({"pcm":""})", "model"},
      {"{}", "model"},
      {"[]", "model"},
      {R"({"pcm":"AAE"})", "Invalid padding"},
      {R"({"pcm":"AA#="})", "Invalid symbol 35, offset 2."},
  };
  for (const auto& [params, answer] : cases) {
    EXPECT_EQ(ask("max_audio", params), answer) << params;
  }
  EXPECT_EQ(ask("max_config", R"({"lang":"en","enabled":true})"), "null");
  EXPECT_EQ(ask("max_config", "7"), "null");
  EXPECT_FALSE(fs::exists(app.data_dir() / "models")) << "only a download makes the folder";
  EXPECT_EQ(host.requests(), 0);
}

TEST_F(MaxMethods, TwoPreparesStartOneDownload) {
  // The host has not answered yet, so both prepares must report a download with nothing received.
  EXPECT_EQ(ask("max_prepare"), R"({"model":"downloading","got":0,"total":0,"error":null})");
  ASSERT_TRUE(host.wait_for_request());
  EXPECT_EQ(ask("max_prepare"), R"({"model":"downloading","got":0,"total":0,"error":null})");
  host.release();

  EXPECT_EQ(downloaded_status(), R"({"model":"ready","got":12000000,"total":0,"error":null})");
  EXPECT_EQ(fs::file_size(app.data_dir() / "models/ggml-base-q5_1.bin"), model_bytes);
  EXPECT_FALSE(fs::exists(app.data_dir() / "models/ggml-base-q5_1.bin.part"));
  // Preparing a model that is ready starts nothing, so the host has still seen one request.
  EXPECT_EQ(ask("max_prepare"), R"({"model":"ready","got":12000000,"total":0,"error":null})");
  EXPECT_EQ(host.requests(), 1);
}

// As the program and the development bridge do, with the recogniser that the build left beside
// them.
TEST(MaxHearing, AClipReachesTheRecogniserBesideThePrograms) {
  if (!fs::exists(Path(CORVANE_SPEECH_LIBRARY_SOURCE) / "libwhisper.so")) {
    GTEST_SKIP() << "the speech recognition library is not installed";
  }
  const corvane::testing::TempFolder data;
  must(create_folder(data / "models"));
  // Written before the app starts, so the model is ready without a download and "got" stays 0.
  must(write_file(data / "models/ggml-base-q5_1.bin", max::testing::tiny_model()));
  Options options;
  options.data_dir = data.path();
  options.speech_library_dir = native::speech_library_folder(CORVANE_PROGRAM_DIR);
  RunningApp app(options);
  TestPage page(app);

  EXPECT_EQ(json::write(must(page.request("max_status"))),
            R"({"model":"ready","got":0,"total":0,"error":null})");
  must(page.request("max_config", R"({"lang":"en","comments":true})"));
  EXPECT_EQ(json::write(must(page.request("max_audio", R"({"pcm":"AAE="})"))),
            R"({"text":"last lap"})");
  EXPECT_THAT(must(read_file(data / "logs/gt7.log", 1 << 20)),
              ::testing::HasSubstr("INFO  corvane_app_lib::native: max heard: last lap"));
}

}  // namespace
}  // namespace corvane::application
