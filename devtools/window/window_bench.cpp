// corvane-window-bench: the start-up figures of a window, measured from outside it.
//
//   corvane-window-bench empty
//       An empty WebKitGTK window of 1440 x 900 whose page is plain white, set up like Corvane's
//       main window (dark window and view until the page paints): the yardstick.
//   corvane-window-bench measure REST_S PROGRAM [ARGS...]
//       Starts the program, watches the X screen until its page has painted something other than
//       the dark background, waits REST_S seconds, and prints the milliseconds to that first paint
//       and the PSS of the program and every process it started, in MiB.
//   corvane-window-bench app-root PROGRAM
//       Starts Corvane's PROGRAM through WebKitWebDriver with a returning driver's settings, and
//       prints the milliseconds from the request that starts it to the first frame drawn with the
//       app's root in the page: the window as the driver can use it, under the splash that plays
//       over it. The splash's backdrop, painted before the app's scripts load, does not count.
//   corvane-window-bench script-time GAME SECONDS PROGRAM
//       Starts Corvane's PROGRAM through WebKitWebDriver with a returning driver's settings, runs
//       the GAME's demo, and prints for each dashboard screen the script time per drawn frame
//       and the number of React commits over SECONDS, beside its floor where it has one.
//   corvane-window-bench memory GAME MINUTES PROGRAM
//       The same start, then the private memory and PSS of the program and of its page's process
//       while the demo runs on the first screen: read every 5 s, and printed once a minute as the
//       minute's lowest reading of the two together.
//
// All need DISPLAY; the window is expected to lie over the middle of the screen. The last two need
// WebKitWebDriver on the PATH and a window manager, and start the program with `--automation`.

// X11 defines `Status` as a macro, so Corvane's own headers come first.
// clang-format off
#include "base/embedded.h"
#include "frame_probe.h"
#include "webdriver.h"
// clang-format on

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

extern char** environ;

namespace corvane::window_bench {
CORVANE_EMBEDDED(react_commits_js)
}  // namespace corvane::window_bench

namespace {

namespace fs = std::filesystem;
namespace json = corvane::json;
namespace probe = corvane::window_bench;
using corvane::window_bench::WebDriver;
using Clock = std::chrono::steady_clock;

constexpr unsigned long dark_background = 0x050608;
constexpr int probe_width = 800;
constexpr int probe_height = 400;
constexpr auto poll_interval = std::chrono::milliseconds(5);
constexpr auto give_up_after = std::chrono::seconds(30);

int run_empty_window() {
  gtk_init(nullptr, nullptr);
  GtkWidget* const window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  GtkCssProvider* const style = gtk_css_provider_new();
  gtk_css_provider_load_from_data(style, "window { background: #050608; }", -1, nullptr);
  gtk_style_context_add_provider(gtk_widget_get_style_context(window), GTK_STYLE_PROVIDER(style),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  gtk_window_set_default_size(GTK_WINDOW(window), 1440, 900);
  gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
  GtkWidget* const view = webkit_web_view_new();
  const GdkRGBA dark{5 / 255.0, 6 / 255.0, 8 / 255.0, 1};
  webkit_web_view_set_background_color(WEBKIT_WEB_VIEW(view), &dark);
  gtk_container_add(GTK_CONTAINER(window), view);
  webkit_web_view_load_html(WEBKIT_WEB_VIEW(view),
                            "<!doctype html><style>html{background:#fff}</style>", nullptr);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}

// True once the middle of the screen holds a colour that is neither the empty screen's nor the
// dark background's.
bool has_painted(Display* display) {
  const int screen = DefaultScreen(display);
  const int x = (DisplayWidth(display, screen) - probe_width) / 2;
  const int y = (DisplayHeight(display, screen) - probe_height) / 2;
  XImage* const image = XGetImage(display, RootWindow(display, screen), x, y, probe_width,
                                  probe_height, AllPlanes, ZPixmap);
  if (!image) {
    return false;
  }
  bool painted = false;
  for (int row = 0; row < probe_height && !painted; row += 2) {
    for (int column = 0; column < probe_width && !painted; column += 2) {
      const unsigned long pixel = XGetPixel(image, column, row) & 0xffffff;
      painted = pixel != 0 && pixel != dark_background;
    }
  }
  XDestroyImage(image);
  return painted;
}

std::map<int, int> parents() {
  std::map<int, int> parent_of;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) {
      continue;
    }
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    std::getline(stat, line);
    const size_t end_of_name = line.rfind(')');
    if (end_of_name == std::string::npos) {
      continue;
    }
    std::istringstream fields(line.substr(end_of_name + 1));
    char state = 0;
    int parent = 0;
    if (fields >> state >> parent) {
      parent_of[std::stoi(name)] = parent;
    }
  }
  return parent_of;
}

// The process and every one it started, and they in turn.
std::set<int> process_tree(int root) {
  const std::map<int, int> parent_of = parents();
  std::set<int> tree{root};
  for (bool grew = true; grew;) {
    grew = false;
    for (const auto& [process, parent] : parent_of) {
      if (tree.contains(parent) && tree.insert(process).second) {
        grew = true;
      }
    }
  }
  return tree;
}

double pss_mib(int root) {
  double kib = 0;
  for (const int process : process_tree(root)) {
    std::ifstream rollup(fs::path("/proc") / std::to_string(process) / "smaps_rollup");
    for (std::string line; std::getline(rollup, line);) {
      if (line.starts_with("Pss:")) {
        kib += std::strtod(line.c_str() + 4, nullptr);
      }
    }
  }
  return kib / 1024;
}

int measure(double rest_s, char** command) {
  Display* const display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "no display\n");
    return 1;
  }
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  pid_t child = 0;
  const Clock::time_point start = Clock::now();
  if (posix_spawnp(&child, command[0], nullptr, &attributes, command, environ) != 0) {
    std::fprintf(stderr, "cannot start %s\n", command[0]);
    return 1;
  }
  double first_paint_ms = -1;
  while (Clock::now() - start < give_up_after) {
    if (has_painted(display)) {
      first_paint_ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      break;
    }
    std::this_thread::sleep_for(poll_interval);
  }
  std::this_thread::sleep_for(std::chrono::duration<double>(rest_s));
  const double pss = pss_mib(child);
  std::printf("first paint %.0f ms, PSS at rest %.1f MiB\n", first_paint_ms, pss);
  kill(-child, SIGTERM);
  waitpid(child, nullptr, 0);
  XCloseDisplay(display);
  return first_paint_ms < 0 ? 1 : 0;
}

struct Memory {
  double private_mib = 0;
  double pss_mib = 0;
};

// Of one process, from its smaps_rollup. Its private memory is what it has written (and what of
// that is swapped out): clean pages of its files count as private only while no other process maps
// them, so another WebKit window starting or ending on the machine moved a page's figure by 40 MiB.
Memory memory_of(int process) {
  Memory memory;
  std::ifstream rollup(fs::path("/proc") / std::to_string(process) / "smaps_rollup");
  for (std::string line; std::getline(rollup, line);) {
    const double kib = std::strtod(line.c_str() + line.find(':') + 1, nullptr);
    if (line.starts_with("Pss:")) {
      memory.pss_mib += kib / 1024;
    } else if (line.starts_with("Private_Dirty:") || line.starts_with("Swap:")) {
      memory.private_mib += kib / 1024;
    }
  }
  return memory;
}

std::string command_name(int process) {
  std::ifstream comm(fs::path("/proc") / std::to_string(process) / "comm");
  std::string name;
  std::getline(comm, name);
  return name;
}

// The process below `root` whose command name begins so; 0 when there is none.
int find_process(int root, std::string_view name) {
  for (const int process : process_tree(root)) {
    if (process != root && command_name(process).starts_with(name)) {
      return process;
    }
  }
  return 0;
}

int free_port() {
  const int socket_fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  int port = 0;
  if (bind(socket_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      getsockname(socket_fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = ntohs(address.sin_port);
  }
  close(socket_fd);
  return port;
}

constexpr const char* returning_driver =
    R"({"language":"en","termsAccepted":2,"wizardDone":true,"tourDone":1})";

// Corvane's window, driven through WebKitWebDriver, with a home folder of its own.
class DrivenWindow {
 public:
  ~DrivenWindow() {
    driver_.reset();
    if (driver_process_ > 0) {
      kill(-driver_process_, SIGTERM);
      waitpid(driver_process_, nullptr, 0);
    }
    if (!home_.empty()) {
      std::error_code ignored;
      fs::remove_all(home_, ignored);
    }
  }

  // Empty when the window opened; otherwise what went wrong.
  std::string open(const std::string& program) {
    Clock::duration ignored{};
    return open(program, ignored);
  }

  // The same, and the time from the request that starts the program to the first frame drawn
  // with the app's root in the page, within the poll's few milliseconds.
  std::string open(const std::string& program, Clock::duration& to_app_root) {
    std::string home_template = (fs::temp_directory_path() / "corvane-window-bench-XXXXXX");
    if (!mkdtemp(home_template.data())) {
      return "no temporary folder";
    }
    home_ = home_template;
    const fs::path data_dir = home_ / ".local/share/com.corvane.app";
    fs::create_directories(data_dir);
    std::ofstream(data_dir / "settings.json") << returning_driver;

    const int port = free_port();
    if (!start_driver(port)) {
      return "cannot start WebKitWebDriver";
    }
    const Clock::time_point start = Clock::now();
    while (!probe::driver_ready(port)) {
      if (Clock::now() - start > give_up_after) {
        return "WebKitWebDriver did not answer";
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    const Clock::time_point launch = Clock::now();
    auto driver = WebDriver::start(port, "Corvane", program, {"--automation"});
    if (!driver) {
      return driver.error();
    }
    driver_.emplace(std::move(*driver));
    // Until the page has started it may connect to a game by itself, in place of the demo.
    while (Clock::now() - launch < give_up_after) {
      const auto drawn = driver_->run_async(probe::app_root_drawn);
      if (drawn && drawn->as_bool().value_or(false)) {
        to_app_root = Clock::now() - launch;
        return "";
      }
      std::this_thread::sleep_for(poll_interval);
    }
    return "the page did not start";
  }

  WebDriver& page() { return *driver_; }

  // A process of the window's, by the start of its command name; 0 when there is none.
  int process(std::string_view name) const { return find_process(driver_process_, name); }

 private:
  bool start_driver(int port) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
      if (!std::string_view(*entry).starts_with("HOME=")) {
        environment.emplace_back(*entry);
      }
    }
    environment.push_back("HOME=" + home_.string());
    std::vector<char*> environment_pointers;
    for (std::string& entry : environment) {
      environment_pointers.push_back(entry.data());
    }
    environment_pointers.push_back(nullptr);
    std::string port_argument = "--port=" + std::to_string(port);
    std::string driver_name = "WebKitWebDriver";
    char* arguments[] = {driver_name.data(), port_argument.data(), nullptr};
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    return posix_spawnp(&driver_process_, arguments[0], nullptr, &attributes, arguments,
                        environment_pointers.data()) == 0;
  }

  fs::path home_;
  pid_t driver_process_ = 0;
  std::optional<WebDriver> driver_;
};

int app_root(const std::string& program) {
  DrivenWindow window;
  Clock::duration to_app_root{};
  if (const std::string failure = window.open(program, to_app_root); !failure.empty()) {
    std::fprintf(stderr, "%s\n", failure.c_str());
    return 1;
  }
  std::printf("app root drawn %.0f ms\n",
              std::chrono::duration<double, std::milli>(to_app_root).count());
  return 0;
}

bool start_demo(WebDriver& page, const std::string& game) {
  const auto started = page.run_async(fmt::format(
      R"(const done = arguments[arguments.length - 1];
         __CORVANE_SHELL__.request("engine_command", {{ cmd: {{ type: "startDemo", game: "{}" }} }})
           .then(() => done(true), (error) => done(String(error)));)",
      game));
  if (!started || !started->as_bool()) {
    std::fprintf(stderr, "the demo did not start: %s\n",
                 started ? json::write(*started).c_str() : started.error().c_str());
    return false;
  }
  return true;
}

void show_screen(WebDriver& page, int number) {
  (void)page.run(fmt::format(
      R"(window.dispatchEvent(new KeyboardEvent("keydown", {{ key: "{}" }})); return true;)",
      number));
}

struct ScreenFloor {
  const char* name;
  // Script time per drawn frame; 0 where there is no floor.
  double floor_ms;
};

constexpr std::array<ScreenFloor, 4> dashboard_screens = {{
    {"Race", 2},
    {"Qualifying", 0},
    {"Engineering", 4},
    {"Strategy", 0},
}};
constexpr auto settle_time = std::chrono::seconds(3);

int script_time(const std::string& game, double seconds, const std::string& program) {
  DrivenWindow window;
  if (const std::string failure = window.open(program); !failure.empty()) {
    std::fprintf(stderr, "%s\n", failure.c_str());
    return 1;
  }
  WebDriver& page = window.page();
  if (!start_demo(page, game) || !page.run(probe::frame_probe_install) ||
      !page.run(corvane::as_text(probe::react_commits_js()))) {
    return 1;
  }
  int missed = 0;
  for (size_t index = 0; index < dashboard_screens.size(); ++index) {
    const auto& [name, floor_ms] = dashboard_screens[index];
    show_screen(page, static_cast<int>(index) + 1);
    std::this_thread::sleep_for(settle_time);
    (void)page.run(probe::frame_probe_restart);
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const auto figures = page.run(probe::frame_probe_read);
    if (!figures) {
      std::fprintf(stderr, "%s: %s\n", name, figures.error().c_str());
      return 1;
    }
    const double mean_ms = (*figures)["meanMs"].as_double().value_or(0);
    std::string floor = "no floor";
    if (floor_ms > 0) {
      floor = fmt::format("floor {:.1f} ms{}", floor_ms, mean_ms > floor_ms ? ", MISSED" : "");
      missed += mean_ms > floor_ms ? 1 : 0;
    }
    std::printf(
        "%-12s %5.2f ms script per drawn frame (95th percentile %.1f ms), %lld frames and %lld "
        "React commits in %.0f s; %s\n",
        name, mean_ms, (*figures)["p95Ms"].as_double().value_or(0),
        static_cast<long long>((*figures)["frames"].as_int64().value_or(0)),
        static_cast<long long>((*figures)["commits"].as_int64().value_or(0)), seconds,
        floor.c_str());
  }
  return missed > 0 ? 3 : 0;
}

// One reading of both processes; a process that is not there reads as pid 0.
struct MemoryReading {
  int native = 0;
  int web = 0;
  Memory program;
  Memory page;
  double private_mib() const { return program.private_mib + page.private_mib; }
};

void print_minute(int minute, const MemoryReading& reading) {
  std::printf(
      "minute %2d: program private %.1f MiB, PSS %.1f MiB; page (pid %d) private %.1f MiB, PSS "
      "%.1f MiB\n",
      minute, reading.program.private_mib, reading.program.pss_mib, reading.web,
      reading.page.private_mib, reading.page.pss_mib);
  std::fflush(stdout);
}

// Minute 0 is one reading as the demo starts. Every later minute is read every few seconds and
// reports its lowest reading of program and page together: the heap's young collections swing the
// page by tens of MiB within a minute, and a single reading falls anywhere in that swing.
int memory(const std::string& game, int minutes, const std::string& program) {
  DrivenWindow window;
  if (const std::string failure = window.open(program); !failure.empty()) {
    std::fprintf(stderr, "%s\n", failure.c_str());
    return 1;
  }
  if (!start_demo(window.page(), game)) {
    return 1;
  }
  const std::string native_name = fs::path(program).filename().string().substr(0, 15);
  const auto read = [&] {
    MemoryReading reading;
    reading.native = window.process(native_name);
    reading.web = window.process("WebKitWebProces");
    if (reading.native != 0 && reading.web != 0) {
      reading.program = memory_of(reading.native);
      reading.page = memory_of(reading.web);
    }
    return reading;
  };
  constexpr auto reading_interval = std::chrono::seconds(5);
  auto minute_end = std::chrono::steady_clock::now();
  print_minute(0, read());
  for (int minute = 1; minute <= minutes; ++minute) {
    minute_end += std::chrono::minutes(1);
    std::optional<MemoryReading> lowest;
    MemoryReading last;
    for (auto next = std::chrono::steady_clock::now() + reading_interval;;
         next += reading_interval) {
      std::this_thread::sleep_until(std::min(next, minute_end));
      last = read();
      // A reading taken while either process was missing says nothing of what they hold.
      if (last.native != 0 && last.web != 0 &&
          (!lowest || last.private_mib() < lowest->private_mib())) {
        lowest = last;
      }
      if (next >= minute_end) {
        break;
      }
    }
    print_minute(minute, lowest.value_or(last));
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "empty") {
    return run_empty_window();
  }
  if (argc >= 4 && std::string(argv[1]) == "measure") {
    return measure(std::strtod(argv[2], nullptr), argv + 3);
  }
  if (argc == 3 && std::string(argv[1]) == "app-root") {
    return app_root(argv[2]);
  }
  if (argc == 5 && std::string(argv[1]) == "script-time") {
    return script_time(argv[2], std::strtod(argv[3], nullptr), argv[4]);
  }
  if (argc == 5 && std::string(argv[1]) == "memory") {
    return memory(argv[2], static_cast<int>(std::strtol(argv[3], nullptr, 10)), argv[4]);
  }
  std::fprintf(stderr,
               "usage: corvane-window-bench empty\n"
               "       corvane-window-bench measure REST_S PROGRAM [ARGS...]\n"
               "       corvane-window-bench app-root PROGRAM\n"
               "       corvane-window-bench script-time GAME SECONDS PROGRAM\n"
               "       corvane-window-bench memory GAME MINUTES PROGRAM\n");
  return 2;
}
