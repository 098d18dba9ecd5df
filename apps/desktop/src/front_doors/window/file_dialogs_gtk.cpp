#include <gtk/gtk.h>

#include "apps/desktop/src/platform/file_dialogs.h"

namespace marrowin {
namespace {

void add_filters(GtkFileChooser* chooser, const std::vector<FileFilter>& filters) {
  for (const auto& filter : filters) {
    GtkFileFilter* gtk_filter = gtk_file_filter_new();
    gtk_file_filter_set_name(gtk_filter, filter.name.c_str());
    for (const auto& extension : filter.extensions) {
      gtk_file_filter_add_pattern(gtk_filter, ("*." + extension).c_str());
    }
    gtk_file_chooser_add_filter(chooser, gtk_filter);
  }
}

// Where a document is saved unless the user goes elsewhere: the documents
// folder the desktop names (XDG user dirs), or the home folder without one.
// Never the working directory, which for a program started from a menu is
// wherever the menu was.
const gchar* save_folder() {
  const gchar* documents = g_get_user_special_dir(G_USER_DIRECTORY_DOCUMENTS);
  if (documents != nullptr && g_file_test(documents, G_FILE_TEST_IS_DIR))
    return documents;
  return g_get_home_dir();
}

// Owns the callback while the dialog is shown; freed with the dialog.
struct PendingChoice {
  PathChoice done;
};

void on_response(GtkNativeDialog* dialog, gint response, gpointer data) {
  auto* pending = static_cast<PendingChoice*>(data);
  std::optional<std::string> path;
  if (response == GTK_RESPONSE_ACCEPT) {
    if (gchar* chosen = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog))) {
      path = chosen;
      g_free(chosen);
    }
  }
  PathChoice done = std::move(pending->done);
  delete pending;
  g_object_unref(dialog);
  done(std::move(path));
}

class NativeFileDialogs final : public FileDialogs {
 public:
  explicit NativeFileDialogs(GtkWindow* parent) : parent_(parent) {}

  void choose_file_to_open(const std::vector<FileFilter>& filters, PathChoice done) override {
    show(gtk_file_chooser_native_new("Open", parent_, GTK_FILE_CHOOSER_ACTION_OPEN, nullptr,
                                     nullptr),
         filters, std::move(done));
  }

  void choose_file_to_save(const std::string& proposed_name, const std::vector<FileFilter>& filters,
                           PathChoice done) override {
    GtkFileChooserNative* dialog = gtk_file_chooser_native_new(
        "Save", parent_, GTK_FILE_CHOOSER_ACTION_SAVE, nullptr, nullptr);
    gtk_file_chooser_set_do_overwrite_confirmation(GTK_FILE_CHOOSER(dialog), TRUE);
    gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(dialog), save_folder());
    gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(dialog), proposed_name.c_str());
    show(dialog, filters, std::move(done));
  }

 private:
  void show(GtkFileChooserNative* dialog, const std::vector<FileFilter>& filters, PathChoice done) {
    add_filters(GTK_FILE_CHOOSER(dialog), filters);
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
    g_signal_connect(dialog, "response", G_CALLBACK(on_response),
                     new PendingChoice{std::move(done)});
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
  }

  GtkWindow* parent_;
};

}  // namespace

std::unique_ptr<FileDialogs> make_native_file_dialogs(GtkWindow* parent) {
  return std::make_unique<NativeFileDialogs>(parent);
}

}  // namespace marrowin
