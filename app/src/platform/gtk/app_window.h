#pragma once

#include <optional>

#include <gtk/gtk.h>

#include "platform/gtk/page_view.h"

namespace corvane::platform::gtk {

class AppWindow final : public Window {
 public:
  AppWindow(Platform& platform, WebContext& context, const WindowOptions& options,
            const WindowEvents& events);
  ~AppWindow() override;

  void present() override;
  void show() override;
  void hide() override;
  void set_keep_above(bool above) override;
  void set_pass_through(bool pass_through) override;
  Geometry geometry() const override;
  void set_geometry(const Geometry& geometry) override;
  void move(int x, int y) override;
  void set_decorated(bool decorated) override;
  bool is_fullscreen() const override { return fullscreen_; }
  void set_fullscreen(bool fullscreen) override;
  std::optional<Monitor> monitor() const override;

 private:
  void track_geometry();
  void put_back_after_fullscreen();
  void make_overlay();
  void apply_input_shape();
  void take_focus();

  PageView page_;
  GtkWindow* const window_;
  const bool overlay_;
  // Where the window last was while neither maximized nor full screen.
  Geometry restored_;
  // Where it was when full screen began, put back when full screen ends: the desktop would bring it
  // back where it was moved to first, to choose the monitor. A placement asked for meanwhile wins.
  std::optional<Geometry> before_fullscreen_;
  // What was last asked for or reported. The desktop takes a moment to follow a request.
  bool fullscreen_ = false;
  bool pass_through_ = false;
  // The overlay was presented and has not been shown without the focus or hidden since.
  bool wants_focus_ = false;
};

}  // namespace corvane::platform::gtk
