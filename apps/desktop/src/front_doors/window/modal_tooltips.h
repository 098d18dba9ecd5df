// GTK draws a tooltip in a window of its own, above every other window. The
// web view offers the tooltip of the element under the pointer whenever GTK
// asks, also once a modal dialog has opened over the page (the save dialog
// of "Export PDF", opened from under the pointer), so the button's tooltip
// would stay drawn over the dialog. While a modal dialog holds the main
// window, its page offers no tooltip.
//
//   keep_tooltips_off_modal_dialogs(GTK_WIDGET(view));
#pragma once

#include <gtk/gtk.h>

namespace marrowin {

void keep_tooltips_off_modal_dialogs(GtkWidget* widget);

}  // namespace marrowin
