/*
 * Shows native dialogs for opening and saving a file without blocking, and sends the chosen path
 * to the one who asked. Each dialog stays in open_ with its Sender until its response arrives or
 * cancel_all() drops it. An accepted path also sets the folder where the next dialog starts.
 */
#include "platform/gtk/file_chooser.h"

namespace corvane::platform::gtk {
namespace {

GtkWindow* active_window() {
  GtkWindow* active = nullptr;
  GList* const windows = gtk_window_list_toplevels();
  for (GList* item = windows; item; item = item->next) {
    if (gtk_window_is_active(GTK_WINDOW(item->data))) {
      active = GTK_WINDOW(item->data);
    }
  }
  // Frees the list only; the windows in it are not owned here.
  g_list_free(windows);
  return active;
}

Ref<GtkFileChooserNative> create_chooser(const FileDialog& dialog, const Path& folder) {
  const bool saving = dialog.mode == FileDialog::Mode::save;
  Ref<GtkFileChooserNative> native(gtk_file_chooser_native_new(
      dialog.filter_name.c_str(), active_window(),
      saving ? GTK_FILE_CHOOSER_ACTION_SAVE : GTK_FILE_CHOOSER_ACTION_OPEN, nullptr, nullptr));
  GtkFileChooser* const chooser = GTK_FILE_CHOOSER(native.get());

  // Network places are still offered, through their mounted paths; an answer is never a URL.
  gtk_file_chooser_set_local_only(chooser, true);
  gtk_file_chooser_set_current_folder(chooser, folder.c_str());
  GtkFileFilter* const filter = gtk_file_filter_new();
  gtk_file_filter_set_name(filter, dialog.filter_name.c_str());
  // The extension comes without its dot: "json" gives "*.json".
  gtk_file_filter_add_pattern(filter, ("*." + dialog.extension).c_str());
  gtk_file_chooser_add_filter(chooser, filter);
  if (saving) {
    gtk_file_chooser_set_do_overwrite_confirmation(chooser, true);
    if (!dialog.default_name.empty()) {
      gtk_file_chooser_set_current_name(chooser, dialog.default_name.c_str());
    }
  }
  return native;
}

}  // namespace

void FileChoosers::show(const FileDialog& dialog, Sender<Path> answer) {
  // The handler keeps this iterator, so it must stay valid while other dialogs are added and
  // removed.
  const auto entry =
      open_.insert(open_.end(), {create_chooser(dialog, last_folder_), std::move(answer)});
  connect(entry->chooser.get(), "response", [this, entry](int response) {
    const std::string path =
        take_string(gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(entry->chooser.get())));
    // Any other response sends nothing and leaves the last folder as it was.
    if (response == GTK_RESPONSE_ACCEPT && !path.empty()) {
      last_folder_ = Path(path).parent_path();
      entry->answer.send(path);
    }
    // Must be last: it destroys the chooser and the Sender used above.
    open_.erase(entry);
  });
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(entry->chooser.get()), true);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(entry->chooser.get()));
}

void FileChoosers::cancel_all() {
  for (const Open& open : open_) {
    // A hidden native dialog gives no response, so no handler erases from open_ during this loop.
    gtk_native_dialog_hide(GTK_NATIVE_DIALOG(open.chooser.get()));
  }
  open_.clear();
}

}  // namespace corvane::platform::gtk
