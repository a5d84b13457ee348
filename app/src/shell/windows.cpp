/*
 * Opens and closes the app's windows through the platform layer and carries their places from one
 * run to the next. Stored places are read at construction, looked up when a window is created,
 * refreshed when one is destroyed, and written back by destroy_all or save_state. While the main
 * window is borderless, before_borderless_ holds the place it had earlier, so that the covered
 * monitor's area is not what those two record.
 */
#include "shell/windows.h"

#include <algorithm>

#include "appdata/atomic_write.h"
#include "base/json.h"
#include "logging/log.h"

namespace corvane::shell {
namespace {

using platform::Geometry;

constexpr logging::Target logger("corvane_app_lib");

// X11 counts pixels in 16 bits.
constexpr int max_extent = 32767;

// Keeps out nonsense from a damaged state file. The limits also keep the sums in overlap well
// within int: at most 32767 + 32767 = 65534.
bool is_plausible(const Geometry& g) {
  const auto within = [](int value, int min) { return value >= min && value <= max_extent; };
  return within(g.x, -max_extent) && within(g.y, -max_extent) && within(g.width, 1) &&
         within(g.height, 1);
}

// Touching edges do not count. On a monitor 1920 wide at x 0, a window at x 1920 is outside, while
// one at x 1919 still shares a column.
bool overlap(const Geometry& a, const Geometry& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace

Windows::Windows(platform::Platform& platform, platform::WindowEvents events, Path state_file)
    : platform_(platform), events_(std::move(events)), state_file_(std::move(state_file)) {
  // A file that cannot be read or parsed costs only the remembered places; construction goes on.
  if (auto stored = json::read<decltype(geometry_)>(read_file(state_file_).value_or(""))) {
    geometry_ = std::move(*stored);
  }
}

// A place on a monitor that has since been unplugged is forgotten.
std::optional<Geometry> Windows::remembered(const std::string& label) const {
  const auto found = geometry_.find(label);
  if (found == geometry_.end() || !is_plausible(found->second)) {
    return std::nullopt;
  }
  const bool visible = std::ranges::any_of(platform_.monitors(), [&](const auto& monitor) {
    return overlap(monitor.area, found->second);
  });
  return visible ? std::optional(found->second) : std::nullopt;
}

Result<platform::Window*> Windows::create(platform::WindowOptions options) {
  // Checked before the platform is asked for a window, since emplace would drop a second one under
  // the same label.
  if (open_.contains(options.label)) {
    return fail("a window with the label {} already exists", options.label);
  }
  if (!options.geometry && !options.overlay) {
    options.geometry = remembered(options.label);
  }
  return open_.emplace(options.label, platform_.create_window(options, events_))
      .first->second.get();
}

platform::Window* Windows::find(std::string_view label) const {
  // Any main label, such as "main#2", finds the one window stored as "main". create and destroy
  // take labels literally.
  const auto found = open_.find(is_main_window(label) ? main_label : label);
  return found == open_.end() ? nullptr : found->second.get();
}

std::vector<std::string> Windows::labels() const {
  std::vector<std::string> labels;
  for (const auto& [label, window] : open_) {
    labels.push_back(label);
  }
  return labels;
}

void Windows::destroy(const std::string& label) {
  // The extracted node owns the window until the end of this block, so its geometry is read while
  // it still exists. An unknown label does nothing.
  if (const auto entry = open_.extract(label)) {
    geometry_[label] = entry.mapped()->geometry();
  }
}

void Windows::destroy_all() {
  if (open_.empty()) {
    return;
  }
  // Must come before the loop, because destroy records whatever geometry the window has at that
  // moment.
  leave_borderless();
  // A copy, because destroy removes entries from open_ while the loop runs.
  std::vector<std::string> order = labels();
  std::ranges::stable_partition(order, std::not_fn(is_main_window));
  for (const std::string& label : order) {
    destroy(label);
  }
  if (const Status saved = appdata::write_atomic(state_file_, json::write(geometry_)); !saved) {
    logger.warn("could not remember the windows' places: {}", saved.error());
  }
}

Status Windows::save_state() {
  for (const auto& [label, window] : open_) {
    const bool borderless = label == main_label && before_borderless_;
    geometry_[label] = borderless ? *before_borderless_ : window->geometry();
  }
  return appdata::write_atomic(state_file_, json::write(geometry_));
}

void Windows::enter_borderless(const platform::Monitor& monitor) {
  if (platform::Window* const main = find(main_label)) {
    // Only the first call records the place. Moving on to a second monitor keeps it, instead of
    // storing the first monitor's area.
    before_borderless_ = before_borderless_.value_or(main->geometry());
    main->set_fullscreen(false);
    main->set_decorated(false);
    main->set_geometry(monitor.area);
  }
}

void Windows::leave_borderless() {
  platform::Window* const main = find(main_label);
  if (main && before_borderless_) {
    main->set_decorated(true);
    // Emptying the optional here is also what turns is_borderless false.
    main->set_geometry(*std::exchange(before_borderless_, std::nullopt));
  }
}

}  // namespace corvane::shell
