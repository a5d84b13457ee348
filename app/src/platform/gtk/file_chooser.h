#pragma once

#include <list>

#include <gtk/gtk.h>

#include "platform/gtk/glib.h"
#include "platform/platform.h"

namespace corvane::platform::gtk {

// The file dialogs that are open. They run without a nested event loop, so frames keep flowing.
// Main thread only.
class FileChoosers {
 public:
  // The picked file is sent on `answer`; a cancelled dialog just closes that channel.
  void show(const FileDialog& dialog, Sender<Path> answer);

  void cancel_all();

 private:
  struct Open {
    Ref<GtkFileChooserNative> chooser;
    Sender<Path> answer;
  };

  std::list<Open> open_;
  Path last_folder_ = g_get_home_dir();
};

}  // namespace corvane::platform::gtk
