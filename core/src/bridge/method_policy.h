#pragma once

#include <cstdint>

// Who answers a request method, and who may call it. Every method that a window, an overlay page
// or a following engineer can name has one row, in the file of the tier that answers it.
namespace corvane::bridge {

// What becomes of a window's request while the user follows another driver.
enum class WhileFollowing : uint8_t {
  // Answered by this app, as at any other time.
  local,
  // Answered by the driver's app, which takes exactly these from its engineers.
  forwarded,
  // A change to the user's own data, which is not in view: refused until the user leaves.
  refused,
};

// What becomes of an overlay page's request.
enum class ForOverlay : uint8_t {
  // Answered "... is not available in the overlay".
  denied,
  // Answered by the bridge, without an engine to steer.
  read,
  // Answered null, without any effect.
  ignored,
  // Answered "unavailable", without asking anyone.
  unavailable,
};

// Who answers a window's request, in the order in which the shell asks them.
enum class Tier : uint8_t {
  // The shell itself, even while a data operation holds the app data.
  shell,
  updater,
  backup,
  // The engineer link.
  remote,
  // The desktop: windows, dialogs, files, notices, the overlay server and window, the voice.
  native,
  discord,
  // The data request bridge.
  data,
  // Nobody: only an overlay page may name it, and hears that it is unavailable.
  none,
};

// What an engineer's request of the method does to the driver's app data. Every row of the bridge
// says, so that no method that writes is added without its permit: the driver's app answers an
// engineer's request that writes only with a write permit, so that it fails rather than run beside
// a backup, restore or update. A window's request takes a permit whatever its row says.
enum class DriverData : uint8_t {
  reads,
  writes,
};

// What a method saves that every window shows, so that the other windows load it again after it
// succeeded.
enum class Saves : uint8_t {
  nothing,
  settings,
  document,
};

// What a method asks of its caller besides its tier's policies.
struct Access {
  // Every window but a main one is refused.
  bool main_window_only = false;
  Saves saves = Saves::nothing;
  // The answer holds the phone's access key, which no overlay page needs and which a page on this
  // computer must not learn: an overlay page gets it blanked.
  bool holds_phone_key = false;
  // Its parameter `cmd` is a command for the engine: a window's may name only files that the user
  // granted it in a dialog, an engineer's only a command that an engineer may send. A page's
  // commands run on one thread of their own, so that the engine takes them in the order sent.
  bool commands_the_engine = false;
};

struct MethodPolicy {
  Tier tier;
  WhileFollowing following;
  ForOverlay overlay;
  DriverData driver_data;
  Access access;
};

}  // namespace corvane::bridge
