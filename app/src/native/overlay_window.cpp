/*
 * Runs the game overlay: a window over a whole monitor that lets input through except while it is
 * being edited. Requests from the page, global shortcuts and a time limit all change one small
 * state under a lock. Each change then posts a task that brings the window into line with that
 * state, and tells the subscribers. The window is built the first time it has to be shown.
 * Replacing the shortcuts is separate from this and reports those that could not be had.
 */
#include "native/overlay_window.h"

#include <array>

#include "base/text.h"
#include "bridge/params.h"
#include "logging/log.h"

namespace corvane::native {
namespace {

using platform::Shortcut;
using platform::Window;

constexpr logging::Target logger("corvane_app_lib::overlay");

constexpr std::string_view start_script =
    "window.__CORVANE_OVERLAY__ = { screen: 5, native: true };";
// Used when no monitor can be determined.
constexpr platform::Size fallback_size{1920, 1080};

struct Alias {
  std::string_view name;
  std::string_view modifier;
};

// Names must be in lower case here, because a token is lowered before it is compared.
constexpr auto aliases = std::to_array<Alias>({
    {"ctrl", "Control"},
    {"control", "Control"},
    {"mod", "Control"},
    {"cmd", "Super"},
    {"command", "Super"},
    {"meta", "Super"},
    {"super", "Super"},
    {"alt", "Alt"},
    {"option", "Alt"},
    {"shift", "Shift"},
});

// Gives each part of a shortcut one spelling: " CTRL " becomes "Control", "o" becomes "O" and
// "PAGEUP" becomes "Pageup". An empty part stays empty.
std::string normalise_token(std::string_view piece) {
  std::string token = to_ascii_lower(trim(piece));
  for (const auto& [name, modifier] : aliases) {
    if (token == name) {
      return std::string(modifier);
    }
  }
  if (!token.empty() && token[0] >= 'a' && token[0] <= 'z') {
    token[0] = static_cast<char>(token[0] - 'a' + 'A');
  }
  return token;
}

// Prefers the monitor that the main window is on, then the primary one. The result is empty when
// neither is known.
std::optional<platform::Monitor> overlay_monitor(const shell::Shell& shell) {
  if (const Window* const main = shell.windows.find(shell::main_label)) {
    if (auto monitor = main->monitor()) {
      return monitor;
    }
  }
  for (const platform::Monitor& monitor : shell.platform.monitors()) {
    if (monitor.primary) {
      return monitor;
    }
  }
  return std::nullopt;
}

}  // namespace

// Blank text gives no shortcut, and the length limit applies after trimming. "ctrl + shift+o" is
// handed to the platform's parser as "Control+Shift+O", and that parser has the last word on
// whether it is valid.
std::optional<Shortcut> parse_overlay_shortcut(std::string_view text) {
  text = trim(text);
  if (text.empty() || text.size() > max_shortcut_bytes) {
    return std::nullopt;
  }
  std::string joined;
  for (const std::string_view piece : split(text, '+')) {
    joined += (joined.empty() ? "" : "+") + normalise_token(piece);
  }
  return platform::parse_shortcut(joined);
}

// The replies carry the state that was asked for. The window follows in a posted task, so it may
// not have caught up when the page reads the reply.
struct OverlayWindow::Answers {
  static bridge::Reply show(OverlayWindow& overlay, const bridge::WindowCall& call) {
    overlay.set_shown(bridge::flag_param(call.params, "shown"));
    return bridge::reply(overlay.state());
  }
  static bridge::Reply edit(OverlayWindow& overlay, const bridge::WindowCall& call) {
    overlay.set_editing(bridge::flag_param(call.params, "editing"));
    return bridge::reply(overlay.state());
  }
  static bridge::Reply state(OverlayWindow& overlay, const bridge::WindowCall&) {
    return bridge::reply(overlay.state());
  }
  static bridge::Reply shortcuts(OverlayWindow& overlay, const bridge::WindowCall& call) {
    return overlay.replace_shortcuts(bridge::string_param(call.params, "toggle"),
                                     bridge::string_param(call.params, "edit"));
  }
};

namespace {

using enum bridge::WhileFollowing;
using enum bridge::ForOverlay;
using bridge::Tier::native;
using Answers = OverlayWindow::Answers;

constexpr auto rows = std::to_array<bridge::HostMethod<OverlayWindow>>({
    {"overlay_state", Answers::state, native, local, denied},
    {"overlay_show", Answers::show, native, local, denied},
    {"overlay_edit", Answers::edit, native, local, denied},
    {"overlay_shortcuts", Answers::shortcuts, native, local, denied},
});

}  // namespace

constinit const bridge::MethodGroup OverlayWindow::methods = rows;

OverlayWindowState OverlayWindow::state() const {
  const std::lock_guard lock(mutex_);
  return state_;
}

void OverlayWindow::set_shown(bool on) {
  {
    const std::lock_guard lock(mutex_);
    state_.shown = on;
    // Hiding also ends editing. Together with set_editing, which shows the overlay when editing
    // starts, this keeps editing from being on while the overlay is hidden.
    state_.editing = state_.editing && on;
  }
  // Called after the lock is released, because apply_state takes it again through state().
  apply_state();
}

void OverlayWindow::set_editing(bool on) {
  std::optional<uint64_t> entered;
  {
    const std::lock_guard lock(mutex_);
    // Only a change from off to on counts as entering. Asking again while editing neither raises
    // the generation nor starts another timer, so the limit runs from the first request.
    if (on && !state_.editing) {
      entered = ++edit_generation_;
    }
    state_.editing = on;
    // Leaving edit mode keeps the overlay shown.
    state_.shown = state_.shown || on;
  }
  apply_state();
  if (entered) {
    shell_.platform.post_after(edit_limit,
                               [this, generation = *entered] { end_edit_by_limit(generation); });
  }
}

// A timer is not cancelled when editing ends, so an old one must recognise itself. If editing
// began as generation 1, ended, and began again as generation 2, the first timer finds 2 and does
// nothing.
void OverlayWindow::end_edit_by_limit(uint64_t generation) {
  {
    const std::lock_guard lock(mutex_);
    if (edit_generation_ != generation || !state_.editing) {
      return;
    }
  }
  logger.warn("game overlay: editing ended by the safety limit");
  // Must come after the block above, as set_editing takes the same lock.
  set_editing(false);
}

void OverlayWindow::on_shortcut(const Shortcut& shortcut, bool pressed) {
  // Key releases are ignored; otherwise letting go of the keys would undo what pressing them did.
  if (!pressed) {
    return;
  }
  Shortcuts registered;
  OverlayWindowState now;
  {
    // Copies are taken so that the lock is free again when set_shown or set_editing asks for it.
    const std::lock_guard lock(mutex_);
    registered = shortcuts_;
    now = state_;
  }
  if (registered.toggle == shortcut) {
    set_shown(!now.shown);
  } else if (registered.edit == shortcut) {
    set_editing(!now.editing);
  }
}

// The window takes the state as it is when the main thread gets to it, so requests that queued up
// before it was built make one window, which then shows the newest state whole.
void OverlayWindow::apply_state() {
  shell_.platform.post([this] { follow_state(); });
  shell_.subscribers.broadcast(shell::event_json("overlay", state()));
}

void OverlayWindow::follow_state() {
  const OverlayWindowState wanted = state();
  Window* window = shell_.windows.find(label);
  // A hidden overlay that was never built stays unbuilt. After a failed build the window is still
  // not found, so the next change that wants it shown tries again.
  if (!window && wanted.shown) {
    window = build_window();
  }
  if (!window) {
    return;
  }
  // Set before the window is shown, so that it does not appear with the input setting of the
  // previous state. Input goes through unless the user is editing.
  window->set_pass_through(!wanted.editing);
  window->set_keep_above(true);
  if (!wanted.shown) {
    window->hide();
  } else if (wanted.editing) {
    window->present();
  } else {
    window->show();
  }
}

Window* OverlayWindow::build_window() {
  platform::WindowOptions options{
      .label = std::string(label),
      .title = "Corvane overlay",
      .size = fallback_size,
      .min_size = fallback_size,
      .start_script = std::string(start_script),
      .overlay = true,
  };
  if (const auto monitor = overlay_monitor(shell_)) {
    // The smallest size equals the full size, so the window cannot be made smaller than its
    // monitor.
    options.size = options.min_size = {monitor->area.width, monitor->area.height};
    options.geometry = monitor->area;
    // The rectangle comes from the monitor's area; the window is placed by these numbers and not
    // by maximising it.
    options.geometry->maximized = false;
  }
  const Result<Window*> built = shell_.windows.create(std::move(options));
  if (!built) {
    logger.warn("game overlay: could not build the window: {}", built.error());
    return nullptr;
  }
  logger.info("game overlay: window built");
  return *built;
}

// Returns the names of the shortcuts that could not be set. Blank text means that no shortcut is
// wanted and is not a failure.
json::Raw OverlayWindow::replace_shortcuts(const std::string& toggle_text,
                                           const std::string& edit_text) {
  Shortcuts old;
  {
    const std::lock_guard lock(mutex_);
    old = shortcuts_;
  }
  // The old shortcuts are queued for release ahead of the new registrations, since a shortcut that
  // stays the same is registered afresh below.
  for (const auto& shortcut : {old.toggle, old.edit}) {
    if (shortcut) {
      shell_.platform.post(
          [this, shortcut = *shortcut] { shell_.platform.unregister_shortcut(shortcut); });
    }
  }

  std::vector<std::string> failed;
  Shortcuts fresh;
  fresh.toggle = register_shortcut(toggle_text);
  // Text that parses but brought no registration was refused by the platform. Text that does not
  // parse is reported further down, so a name is listed once at most.
  const bool toggle_refused = !fresh.toggle && parse_overlay_shortcut(toggle_text);
  const auto edit = parse_overlay_shortcut(edit_text);
  // When both texts mean the same keys, the toggle has them already: the edit shortcut stays empty
  // and is not reported as failed. If the toggle was refused, fresh.toggle is empty and the edit
  // text is tried in its own right.
  const bool same = edit && edit == fresh.toggle;
  if (!same) {
    fresh.edit = register_shortcut(edit_text);
  }
  const bool edit_refused = !same && !fresh.edit && edit;
  if (toggle_refused) {
    failed.push_back("toggle");
  }
  if (edit_refused) {
    failed.push_back("edit");
  }
  if (!parse_overlay_shortcut(toggle_text) && !is_blank(toggle_text)) {
    failed.push_back("toggle");
  }
  if (!edit && !is_blank(edit_text)) {
    failed.push_back("edit");
  }
  {
    const std::lock_guard lock(mutex_);
    shortcuts_ = fresh;
  }
  return json::object("failed", failed);
}

std::optional<Shortcut> OverlayWindow::register_shortcut(std::string_view text) {
  const auto shortcut = parse_overlay_shortcut(text);
  if (!shortcut) {
    return std::nullopt;
  }
  // The status is needed here, so this uses call where other places use post. The lambda borrows
  // the local shortcut, which is still alive because this method waits for the result.
  const Status registered = shell_.platform.call(
      [&]() -> Status { return shell_.platform.register_shortcut(*shortcut); });
  if (!registered) {
    logger.info("game overlay: {} is not available: {}", platform::shortcut_text(*shortcut),
                registered.error());
    return std::nullopt;
  }
  return shortcut;
}

}  // namespace corvane::native
