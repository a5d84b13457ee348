// corvane-window-bench: the start-up figures of a window, measured from outside it.
//
//   corvane-window-bench empty
//       An empty WebKitGTK window of 1440 x 900 whose page is plain white, set up like Corvane's
//       main window (dark window and view until the page paints): the yardstick.
//   corvane-window-bench measure REST_S PROGRAM [ARGS...]
//       Starts the program, watches the X screen until its page has painted something other than
//       the dark background, waits REST_S seconds, and prints the milliseconds to that first paint
//       and the PSS of the program and every process it started, in MiB.
//
// Both need DISPLAY; the window is expected to lie over the middle of the screen.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;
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

double pss_mib(int root) {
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
  double kib = 0;
  for (const int process : tree) {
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

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "empty") {
    return run_empty_window();
  }
  if (argc >= 4 && std::string(argv[1]) == "measure") {
    return measure(std::strtod(argv[2], nullptr), argv + 3);
  }
  std::fprintf(stderr,
               "usage: corvane-window-bench empty\n"
               "       corvane-window-bench measure REST_S PROGRAM [ARGS...]\n");
  return 2;
}
