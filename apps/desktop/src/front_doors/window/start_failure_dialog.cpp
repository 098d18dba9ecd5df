#include "apps/desktop/src/front_doors/window/start_failure_dialog.h"

#include <gtk/gtk.h>

#include "apps/desktop/src/lib/app_configuration.h"

namespace marrowin {

void show_start_failure(const std::string& sentence) {
  GtkWidget* dialog =
      gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR, GTK_BUTTONS_CLOSE,
                             "%s couldn't start", kAppIdentity.product_name.data());
  gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "%s", sentence.c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), kAppIdentity.product_name.data());
  gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
  gtk_dialog_run(GTK_DIALOG(dialog));
  gtk_widget_destroy(dialog);
}

}  // namespace marrowin
