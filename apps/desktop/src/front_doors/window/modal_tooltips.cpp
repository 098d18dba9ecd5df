#include "apps/desktop/src/front_doors/window/modal_tooltips.h"

#include <spdlog/spdlog.h>

namespace marrowin {
namespace {

// A modal dialog holds GTK's grab, and GTK asks again about the tooltip
// shown when the grab starts; a widget of another window answers that it has
// none, before its own handler can offer one.
gboolean refuse_under_modal_dialog(GtkWidget* widget, gint, gint, gboolean, GtkTooltip*, gpointer) {
  GtkWidget* grab = gtk_grab_get_current();
  if (grab == nullptr || gtk_widget_get_toplevel(grab) == gtk_widget_get_toplevel(widget))
    return FALSE;
  g_signal_stop_emission_by_name(widget, "query-tooltip");
  spdlog::info("refused a tooltip under a modal dialog");
  return FALSE;
}

}  // namespace

void keep_tooltips_off_modal_dialogs(GtkWidget* widget) {
  g_signal_connect(widget, "query-tooltip", G_CALLBACK(refuse_under_modal_dialog), nullptr);
}

}  // namespace marrowin
