#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace corvane::shell {

inline constexpr std::string_view main_label = "main";

// The development bridge has any number of main windows: "main#1", "main#2" and so on.
inline bool is_main_window(std::string_view label) {
  return label.substr(0, label.find('#')) == main_label;
}

// The open windows by label, and the geometry that each label had when it was last closed.
// Main thread only.
class Windows {
 public:
  // `state_file` keeps the geometry between runs.
  Windows(platform::Platform& platform, platform::WindowEvents events, Path state_file);

  // A hidden window, at its remembered place unless the options name one. Fails when the label is
  // taken.
  Result<platform::Window*> create(platform::WindowOptions options);

  // Null when there is none.
  platform::Window* find(std::string_view label) const;
  std::vector<std::string> labels() const;

  void destroy(const std::string& label);
  // The main window goes last. Writes the state file.
  void destroy_all();
  // Remembers where every open window is, and writes the state file.
  Status save_state();

  // Covers a monitor with the main window, without its frame.
  void enter_borderless(const platform::Monitor& monitor);
  // Puts the main window back where it was before; does nothing when it is not borderless.
  void leave_borderless();
  bool is_borderless() const { return before_borderless_.has_value(); }

 private:
  std::optional<platform::Geometry> remembered(const std::string& label) const;

  platform::Platform& platform_;
  const platform::WindowEvents events_;
  const Path state_file_;
  std::map<std::string, platform::Geometry> geometry_;
  std::map<std::string, std::unique_ptr<platform::Window>, std::less<>> open_;
  std::optional<platform::Geometry> before_borderless_;
};

}  // namespace corvane::shell
