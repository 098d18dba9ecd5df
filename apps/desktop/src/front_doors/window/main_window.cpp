#include <gtk/gtk.h>
#include <spdlog/spdlog.h>
#include <webkit2/webkit2.h>

#include <atomic>
#include <cstdio>
#include <utility>
#include <vector>

#include "apps/desktop/src/front_doors/window/desktop_color_scheme.h"
#include "apps/desktop/src/front_doors/window/modal_tooltips.h"
#include "apps/desktop/src/front_doors/window/start_failure_dialog.h"
#include "apps/desktop/src/front_doors/window/window_host.h"
#include "apps/desktop/src/front_doors/window/window_icon.h"
#include "apps/desktop/src/front_doors/window/window_placement.h"
#include "apps/desktop/src/front_doors/window/work_area_fit.h"
#include "apps/desktop/src/lib/app_configuration.h"
#include "core/base/module_entry.h"

namespace marrowin {
namespace {

constexpr const char* kAppScheme = "marrowin";
constexpr std::string_view kAppOrigin = "marrowin://app";
const std::string kStartPage = std::string(kAppOrigin) + "/" + std::string(kMainWindow.page);
constexpr const char* kMessageHandler = "marrowin";

bool is_app_uri(const char* uri) {
  return uri != nullptr && std::string_view(uri).starts_with(std::string(kAppOrigin) + "/");
}

// Runs `work` on the GTK main thread, from any thread.
template <class Work>
void on_main_thread(Work work) {
  auto* task = new Work(std::move(work));
  g_main_context_invoke_full(
      nullptr, G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        (*static_cast<Work*>(data))();
        return G_SOURCE_REMOVE;
      },
      task, [](gpointer data) { delete static_cast<Work*>(data); });
}

// Keeps the loop's context owned by the main thread from start to end, also
// once the loop has stopped: what other threads hand to the main thread
// (answers, events) then waits in its queue, and is never run on theirs,
// as GLib would do with a context that nobody owns.
class MainContextOwned {
 public:
  MainContextOwned() { g_main_context_acquire(g_main_context_default()); }
  ~MainContextOwned() { g_main_context_release(g_main_context_default()); }
  MainContextOwned(const MainContextOwned&) = delete;
  MainContextOwned& operator=(const MainContextOwned&) = delete;
};

// Runs the program's scripts (the events for the page's command client) in
// the view, on the main thread.
class PageView final : public WindowPage {
 public:
  void attach(WebKitWebView* view) { view_.store(view); }

  void run_script(std::string script) override {
    on_main_thread([this, script = std::move(script)] {
      WebKitWebView* view = view_.load();
      if (view == nullptr || !is_app_uri(webkit_web_view_get_uri(view)))
        return;
      webkit_web_view_evaluate_javascript(view, script.c_str(), -1, nullptr, nullptr, nullptr,
                                          nullptr, nullptr);
    });
  }

 private:
  std::atomic<WebKitWebView*> view_{nullptr};
};

class GtkWindowControls final : public WindowControls {
 public:
  explicit GtkWindowControls(GtkWindow* window) : window_(window) {}

  // The press that started the drag happened in the page, so the drag starts
  // from where the pointer is now.
  void start_dragging() override {
    GdkSeat* seat = gdk_display_get_default_seat(gdk_display_get_default());
    GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
    if (pointer == nullptr)
      return;
    gint x = 0;
    gint y = 0;
    gdk_device_get_position(pointer, nullptr, &x, &y);
    gtk_window_begin_move_drag(window_, GDK_BUTTON_PRIMARY, x, y, GDK_CURRENT_TIME);
  }

  void toggle_maximize() override {
    if (gtk_window_is_maximized(window_)) {
      gtk_window_unmaximize(window_);
    } else {
      gtk_window_maximize(window_);
    }
  }

 private:
  GtkWindow* window_;
};

void serve_kAppScheme(WebKitURISchemeRequest* request, gpointer data) {
  auto page = static_cast<WindowHost*>(data)->page_file(webkit_uri_scheme_request_get_path(request),
                                                        kAppOrigin);
  if (!page) {
    GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_FAILED, page.error().c_str());
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
    return;
  }
  const gsize size = page->body.size();
  GInputStream* stream =
      g_memory_input_stream_new_from_data(g_memdup2(page->body.data(), size), size, g_free);
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, size);
  webkit_uri_scheme_response_set_content_type(response, std::string(page->media_type).c_str());
  if (page->content_security_policy) {
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_append(headers, "Content-Security-Policy",
                                page->content_security_policy->c_str());
    webkit_uri_scheme_response_set_http_headers(response, headers);
  }
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
}

// Everything one run of the window holds; lives on main()'s stack until the
// event loop ends.
struct WindowSession {
  WindowHost* host = nullptr;
  GtkWindow* window = nullptr;
  WebKitWebView* view = nullptr;
  WindowState state{};
  // The close button and a stop signal may both close it: the first one
  // keeps the state, while the window still exists.
  bool closed = false;
};

// A reply that outlives the signal: answered later on the main thread.
struct PendingReply {
  WebKitScriptMessageReply* reply;
  JSCContext* context;
};

void answer_page(PendingReply* pending, const std::string& envelope) {
  JSCValue* value = jsc_value_new_string(pending->context, envelope.c_str());
  webkit_script_message_reply_return_value(pending->reply, value);
  g_object_unref(value);
  g_object_unref(pending->context);
  webkit_script_message_reply_unref(pending->reply);
  delete pending;
}

gboolean on_page_call(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                      gpointer data) {
  auto* session = static_cast<WindowSession*>(data);
  if (!is_app_uri(webkit_web_view_get_uri(session->view))) {
    webkit_script_message_reply_return_error_message(reply, "The page may not call the app.");
    return TRUE;
  }
  auto* pending = new PendingReply{webkit_script_message_reply_ref(reply),
                                   JSC_CONTEXT(g_object_ref(jsc_value_get_context(message)))};
  gchar* json = jsc_value_to_json(message, 0);
  session->host->call(json ? json : "", [pending](std::string envelope) {
    on_main_thread([pending, envelope = std::move(envelope)] { answer_page(pending, envelope); });
  });
  g_free(json);
  return TRUE;
}

// The view stays on the application's own pages; links to the web open
// through the opener, which the page calls itself.
gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                          WebKitPolicyDecisionType type, gpointer) {
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE)
    return FALSE;
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
    auto* navigation = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(navigation);
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    if (is_app_uri(uri))
      return FALSE;
    spdlog::warn("refused a navigation away from the app");
  }
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

GtkWidget* refuse_new_window(WebKitWebView*, WebKitNavigationAction*, gpointer) {
  return nullptr;
}

// The keyboard goes to the page as soon as it can take it, without a click.
// GTK gives a window's first focus when it shows; at a cold start the page
// is not there yet, and the view may let that first focus pass.
void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer) {
  if (event != WEBKIT_LOAD_FINISHED)
    return;
  spdlog::info("page loaded: {}", webkit_web_view_get_uri(view));
  gtk_widget_grab_focus(GTK_WIDGET(view));
}

bool is_fullscreen(GtkWindow* window) {
  GdkWindow* shown = gtk_widget_get_window(GTK_WIDGET(window));
  return shown != nullptr && (gdk_window_get_state(shown) & GDK_WINDOW_STATE_FULLSCREEN) != 0;
}

// Size and position are kept only outside maximized and full-screen, so
// that the window returns to them when it leaves either state.
gboolean on_configure(GtkWidget* widget, GdkEvent*, gpointer data) {
  auto* session = static_cast<WindowSession*>(data);
  GtkWindow* window = GTK_WINDOW(widget);
  if (gtk_window_is_maximized(window) || is_fullscreen(window))
    return FALSE;
  ScreenRect& bounds = session->state.bounds;
  gtk_window_get_position(window, &bounds.x, &bounds.y);
  gtk_window_get_size(window, &bounds.width, &bounds.height);
  return FALSE;
}

void take_window_flags(WindowSession& session) {
  session.state.maximized = gtk_window_is_maximized(session.window);
  session.state.visible = gtk_widget_get_visible(GTK_WIDGET(session.window));
  session.state.decorated = gtk_window_get_decorated(session.window);
  session.state.fullscreen = is_fullscreen(session.window);
}

constexpr ScreenSize kMinimumSize{kMainWindow.min_width, kMainWindow.min_height};

// The program has no other way to bring back a hidden window, so a state
// saved while hidden still opens the window.
void restore_window_state(GtkWindow* window, const WindowState& state) {
  const ScreenRect& bounds = state.bounds;
  set_opening_size(window, {bounds.width, bounds.height}, kMinimumSize);
  gtk_window_move(window, bounds.x, bounds.y);
  gtk_window_set_decorated(window, state.decorated);
  if (state.maximized)
    gtk_window_maximize(window);
  if (state.fullscreen)
    gtk_window_fullscreen(window);
}

// Keeps the window's state for the next start and ends the event loop.
void shut_down(WindowSession& session) {
  if (session.closed)
    return;
  session.closed = true;
  take_window_flags(session);
  session.host->keep_state(session.state);
  gtk_main_quit();
}

gboolean on_close(GtkWidget*, GdkEvent*, gpointer data) {
  shut_down(*static_cast<WindowSession*>(data));
  return FALSE;
}

// The program's stop (a logout, an interrupt, the terminal closed) ends the
// window like its close button does. Once the event loop has ended, what it
// hands the main thread waits in the queue unrun (MainContextOwned).
class SessionCloser final : public WindowCloser {
 public:
  explicit SessionCloser(WindowSession& session) : session_(session) {}

  void close() override {
    on_main_thread([&session = session_] { shut_down(session); });
  }

 private:
  WindowSession& session_;
};

GtkWindow* create_main_window(WindowSession& session) {
  GtkWindow* window = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  gtk_widget_set_name(GTK_WIDGET(window), kMainWindow.label.data());
  gtk_window_set_role(window, kMainWindow.label.data());
  gtk_window_set_title(window, kMainWindow.title.data());
  const std::vector<ScreenRect> work_areas = monitor_work_areas();
  if (auto saved = session.host->saved_state()) {
    session.state = *saved;
    session.state.bounds = fit_to_work_areas(saved->bounds, work_areas, kMinimumSize);
    restore_window_state(window, session.state);
  } else {
    ScreenSize size{kMainWindow.width, kMainWindow.height};
    if (!work_areas.empty())
      size = fit_to_work_area(size, work_areas.front(), kMinimumSize);
    session.state = {.bounds = {.width = size.width, .height = size.height}};
    set_opening_size(window, size, kMinimumSize);
    if (kMainWindow.centred)
      gtk_window_set_position(window, GTK_WIN_POS_CENTER);
  }
  fit_frame_once_shown(window, kMinimumSize);
  g_signal_connect(window, "configure-event", G_CALLBACK(on_configure), &session);
  g_signal_connect(window, "delete-event", G_CALLBACK(on_close), &session);
  return window;
}

WebKitWebView* create_page_view(WindowSession& session) {
  // The page keeps nothing in the browser's storage and its files come from
  // the program, so the view writes no web data, caches or cookies to disk.
  WebKitWebContext* context = webkit_web_context_new_ephemeral();
  webkit_web_context_register_uri_scheme(context, kAppScheme, serve_kAppScheme, session.host,
                                         nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, kAppScheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kAppScheme);

  WebKitUserContentManager* content = webkit_user_content_manager_new();
  webkit_user_content_manager_register_script_message_handler_with_reply(content, kMessageHandler,
                                                                         nullptr);
  g_signal_connect(content, "script-message-with-reply-received::marrowin",
                   G_CALLBACK(on_page_call), &session);

  auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context,
                                            "user-content-manager", content, nullptr));
  g_object_unref(context);
  g_object_unref(content);

  WebKitSettings* settings = webkit_web_view_get_settings(view);
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
  webkit_settings_set_allow_file_access_from_file_urls(settings, FALSE);
  webkit_settings_set_allow_universal_access_from_file_urls(settings, FALSE);
#ifdef NDEBUG
  webkit_settings_set_enable_developer_extras(settings, FALSE);
#else
  webkit_settings_set_enable_developer_extras(settings, TRUE);
#endif

  g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), nullptr);
  g_signal_connect(view, "create", G_CALLBACK(refuse_new_window), nullptr);
  g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), nullptr);
  keep_tooltips_off_modal_dialogs(GTK_WIDGET(view));
  return view;
}

WindowEnd run_main_window(int argc, char** argv, WindowHost& host) {
  // The window's class is named after the desktop entry, through which
  // window managers and docks give the window its name and icon.
  g_set_prgname(kAppIdentity.identifier.data());
  if (!gtk_init_check(&argc, &argv))
    return WindowEnd::NoDisplay;
  const MainContextOwned main_context;
  auto started = host.start();
  // After the log has started, so that a missing icon is logged there too.
  set_default_window_icon(host.program_files());
  if (!started) {
    std::fprintf(stderr, "%s\n", started.error().c_str());
    show_start_failure(started.error());
    return WindowEnd::AppNotStarted;
  }
  follow_desktop_color_scheme();

  WindowSession session{.host = &host};
  PageView page;
  session.window = create_main_window(session);
  session.view = create_page_view(session);
  GtkWindowControls window_controls(session.window);
  SessionCloser closer(session);
  auto dialogs = make_native_file_dialogs(session.window);
  page.attach(session.view);
  host.connect(page, *dialogs, window_controls, closer);

  gtk_container_add(GTK_CONTAINER(session.window), GTK_WIDGET(session.view));
  gtk_widget_grab_focus(GTK_WIDGET(session.view));
  webkit_web_view_load_uri(session.view, kStartPage.c_str());
  gtk_widget_show_all(GTK_WIDGET(session.window));
  gtk_window_present(session.window);
  gtk_main();

  // Before the page and the window's pieces go: what could still reach them
  // ends first.
  host.finish();
  page.attach(nullptr);
  return WindowEnd::Closed;
}

constexpr WindowTable kWindowTable{&run_main_window};

}  // namespace
}  // namespace marrowin

const marrowin::ModuleEntry* marrowin_module_entry() {
  return marrowin::module_entry<marrowin::kWindowTable>();
}
