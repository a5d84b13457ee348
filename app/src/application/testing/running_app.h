#pragma once

#include <map>
#include <memory>
#include <string>

#include "application/application.h"
#include "base/testing/temp_folder.h"
#include "peer/testing/memory_link.h"
#include "platform/headless.h"

namespace corvane::application::testing {

// The whole program on the headless platform, with a data folder and a main thread of its own.
// Its desktop has two monitors side by side, of 1920 x 1080 and 2560 x 1440.
class RunningApp {
 public:
  // An empty `options.data_dir` means a temporary folder. `files` is the page, by key.
  explicit RunningApp(Options options = {},
                      const std::map<std::string, std::string>& files = {{"/index.html", "page"}});
  ~RunningApp();

  // The user clicks the window's close button.
  void request_close(const std::string& label);

  // Waits until the program has left its event loop.
  void wait_for_exit() { main_thread_.join(); }

  const Path& data_dir() { return application_.shell().data_dir; }
  platform::HeadlessPlatform& platform() { return platform_; }
  Application& application() { return application_; }
  shell::Shell& shell() { return application_.shell(); }

 private:
  corvane::testing::TempFolder folder_;
  const Bytes blob_;
  const assets::AssetTable assets_;
  platform::HeadlessPlatform platform_;
  Application application_;
  Thread main_thread_;
};

// The options of an app whose engineer link runs over `network`, in memory.
Options linked_by(const std::shared_ptr<peer::testing::MemoryNetwork>& network);

// The page of one window, subscribed from the start.
class TestPage {
 public:
  explicit TestPage(RunningApp& app, std::string label = "main");

  // Waits for the answer. `params` is JSON text.
  Result<json::Value> request(std::string method, std::string params = "{}");

  // The data of the next event of that type, and for a notice of that kind; others are skipped.
  // Throws when none comes.
  json::Value next(std::string_view type, std::string_view kind = {});

  // Whether such an event has arrived and not been taken yet. It takes them all.
  bool has_received(std::string_view type);

  // Waits for the next request to save, and answers it.
  void answer_flush(bool ok);

 private:
  TestPage(RunningApp& app, std::string label,
           std::pair<Sender<std::string>, Receiver<std::string>> channel);

  Application& application_;
  const std::string label_;
  Receiver<std::string> events_;
};

}  // namespace corvane::application::testing
