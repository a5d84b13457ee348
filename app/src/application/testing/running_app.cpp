/*
 * Runs the whole program inside a test, on a headless desktop, and plays the pages that talk to
 * it. Options are first completed so that data lands in a temporary folder. A page subscribes when
 * it is built, then sends requests straight to the application; answers and events come back
 * through channels, and the page's waits on them are limited.
 */
#include "application/testing/running_app.h"

#include "assets/pack.h"
#include "base/testing/results.h"
#include "shell/close_handshake.h"

namespace corvane::application::testing {
namespace {

using corvane::testing::must;

// Only ends a test that is stuck: a wait returns as soon as something arrives.
constexpr std::chrono::seconds patience(60);

// Fills in just what is empty, so a test can bring its own folder, token store or transport
// arguments.
Options in_folder(Options options, const Path& fallback) {
  if (options.data_dir.empty()) {
    options.data_dir = fallback;
  }
  // Tests never touch the desktop's keyring, nor reach a real Discord.
  if (!options.discord_tokens) {
    options.discord_tokens = [] { return discord_app::memory_token_store(); };
  }
  if (options.discord.transport.arguments.empty()) {
    options.discord.transport.arguments = {"/nonexistent/discord-transport"};
  }
  return options;
}

}  // namespace

// The order of the members matters: the asset table keeps views into blob_, the application uses
// the platform and the assets, and the thread starts last, when all it runs on is built.
RunningApp::RunningApp(Options options, const std::map<std::string, std::string>& files)
    : blob_(assets::pack_assets(files)),
      assets_(blob_),
      platform_({{.area = {0, 0, 1920, 1080}, .primary = true}, {.area = {1920, 0, 2560, 1440}}}),
      application_(platform_, assets_, in_folder(std::move(options), folder_ / "data")),
      main_thread_("main", [this] { platform_.run(); }) {}

// The loop must be told to end before the members go. The thread was declared last and is
// destroyed first, while the platform still exists.
RunningApp::~RunningApp() {
  platform_.quit();
}

void RunningApp::request_close(const std::string& label) {
  must(platform_.call([&] {
    shell::request_close(shell(), label);
    return Status();
  }));
}

// Both ends of the channel are needed at once: the receiver is kept, and the sender goes into the
// subscription.
TestPage::TestPage(RunningApp& app, std::string label)
    : TestPage(app, std::move(label), make_channel<std::string>()) {}

TestPage::TestPage(RunningApp& app, std::string label,
                   std::pair<Sender<std::string>, Receiver<std::string>> channel)
    : application_(app.application()),
      label_(std::move(label)),
      events_(std::move(channel.second)) {
  application_.handle_invoke({
      .window = label_,
      .from_own_page = true,
      .command = "subscribe",
      .channel = [sender = channel.first](
                     std::string_view event) { return sender.send(std::string(event)); },
      .respond = [](Result<std::string> reply) { must(std::move(reply)); },
  });
}

Result<json::Value> TestPage::request(std::string method, std::string params) {
  auto [sender, reply] = make_channel<Result<std::string>>();
  application_.handle_invoke({
      .window = label_,
      .from_own_page = true,
      .command = "request",
      .method = std::move(method),
      .params = std::move(params),
      .respond = [sender = std::move(sender)](auto answer) { sender.send(std::move(answer)); },
  });
  // No answer in time is an exception, while an error that was answered goes back to the caller as
  // a result.
  return json::parse(TRY(reply.receive_for(patience).value()));
}

json::Value TestPage::next(std::string_view type, std::string_view kind) {
  // One deadline for the whole search, so that a stream of other events cannot stretch it.
  const Instant deadline = SteadyClock::now() + patience;
  while (const auto text = events_.receive_for(deadline - SteadyClock::now())) {
    const json::Value event = must(json::parse(*text));
    if (event["t"] == type && (kind.empty() || event["d"]["kind"] == kind)) {
      return event["d"];
    }
  }
  throw std::runtime_error(fmt::format("{} got no {} {}", label_, kind, type));
}

bool TestPage::has_received(std::string_view type) {
  bool found = false;
  // Goes on after a match, so that a later next sees only events that are newer.
  while (const auto text = events_.try_receive()) {
    found = found || must(json::parse(*text))["t"] == type;
  }
  return found;
}

void TestPage::answer_flush(bool ok) {
  // The inner next runs first; its requestId goes back with the answer, to say which request is
  // meant.
  must(request("flushed", json::object("requestId", next("flush")["requestId"], "ok", ok).text));
}

Options linked_by(const std::shared_ptr<peer::testing::MemoryNetwork>& network) {
  Options options;
  options.peer_endpoints = [network](peer::EndpointOptions endpoint) {
    return network->open(std::move(endpoint));
  };
  return options;
}

}  // namespace corvane::application::testing
