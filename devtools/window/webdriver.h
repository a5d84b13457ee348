#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "base/result.h"

typedef struct _SoupSession SoupSession;

namespace corvane::window_bench {

// One WebDriver session with a program that WebKitWebDriver starts, spoken to over loopback HTTP.
// It ends the session, and with it the program, when it goes.
class WebDriver {
 public:
  // The driver must already answer at `port`. The program gets `arguments` and inherits the
  // driver's environment; `browser_name` must equal the name the program tells the driver.
  static Result<WebDriver> start(int port, const std::string& browser_name,
                                 const std::string& program,
                                 const std::vector<std::string>& arguments);
  WebDriver(WebDriver&& other) noexcept;
  WebDriver& operator=(WebDriver&&) = delete;
  ~WebDriver();

  // Runs a function body in the page and gives what it returns.
  Result<json::Value> run(std::string_view body);
  // Runs a function body that calls its last argument with the result, for promises.
  Result<json::Value> run_async(std::string_view body);

 private:
  WebDriver(SoupSession* http, std::string base);

  SoupSession* http_;
  std::string base_;
};

// Whether WebKitWebDriver answers at this port yet.
bool driver_ready(int port);

}  // namespace corvane::window_bench
