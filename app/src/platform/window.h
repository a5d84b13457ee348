#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/json/describe.h"
#include "base/result.h"

namespace corvane::platform {

// Positions and sizes are in logical pixels, the position being that of the frame's corner and the
// size that of the content.
struct Geometry {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool maximized = false;

  bool operator==(const Geometry&) const = default;
};
JSON_RECORD(Geometry, (x, y, width, height, maximized))

struct Size {
  int width = 0;
  int height = 0;
};

struct Monitor {
  // Empty when the desktop gives none.
  std::string name;
  Geometry area;
  // Physical pixels to one logical pixel.
  int scale = 1;
  bool primary = false;
};

// Pushes one event, as JSON text, to a page. Any thread may call it, and it never waits.
// False means that the page is gone for good.
using EventChannel = std::function<bool(std::string_view event)>;

// A page's call of a shell command.
struct Invocation {
  std::string window;
  // The page is Corvane's own, not one that the window was led to.
  bool from_own_page = false;
  std::string command;

  // For "request"; `params` is JSON text.
  std::optional<std::string> method;
  std::optional<std::string> params;
  // For "subscribe".
  EventChannel channel;

  // Settles the call with JSON text or an error text. Call it once, from any thread.
  std::function<void(Result<std::string>)> respond;
};

// What a window reports, on the main thread.
struct WindowEvents {
  std::function<void(Invocation)> invoke;
  // The window stays: it closes only by being destroyed.
  std::function<void(const std::string& label)> close_requested;
};

struct WindowOptions {
  std::string label;
  std::string title;
  Size size;
  Size min_size;
  // Overrides `size`. Without it the window is centred.
  std::optional<Geometry> geometry;
  // Runs in the page before the page's own scripts.
  std::string start_script;
  // A window over the game: transparent, without a frame or a task bar entry, not resizable, kept
  // above the others and not given the focus when shown. Its place is never remembered.
  bool overlay = false;
};

// A native window that shows the interface. It is hidden until present(), closes when it is
// destroyed, and belongs to the main thread.
class Window {
 public:
  virtual ~Window() = default;

  // Shows it, brings it back from the task bar and gives it the focus.
  virtual void present() = 0;
  // Shows it without taking the focus.
  virtual void show() = 0;
  virtual void hide() = 0;
  virtual void set_keep_above(bool above) = 0;
  // While set, the mouse reaches whatever lies below the window.
  virtual void set_pass_through(bool pass_through) = 0;

  // For a maximized or full-screen window, the place that it would return to.
  virtual Geometry geometry() const = 0;
  virtual void set_geometry(const Geometry& geometry) = 0;
  virtual void move(int x, int y) = 0;
  virtual void set_decorated(bool decorated) = 0;

  virtual bool is_fullscreen() const = 0;
  virtual void set_fullscreen(bool fullscreen) = 0;

  virtual std::optional<Monitor> monitor() const = 0;
};

}  // namespace corvane::platform
