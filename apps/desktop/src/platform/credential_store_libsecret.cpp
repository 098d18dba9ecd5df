#include <libsecret/secret.h>

#include <memory>
#include <stop_token>
#include <utility>

#include "apps/desktop/src/platform/credential_store.h"
#include "core/base/module_entry.h"

namespace marrowin {
namespace {

const SecretSchema* credential_schema() {
  static const SecretSchema schema = {
      "app.marrowin.desktop.Credential",
      SECRET_SCHEMA_NONE,
      {
          {"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
          {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
          {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
      },
  };
  return &schema;
}

// Turns a libsecret failure into the user's sentence and frees it. A store
// that cannot be reached at all (no session bus, no service) reads
// differently from a fault inside a reachable store.
std::string store_error(GError* error) {
  const bool unreachable = error->domain == G_DBUS_ERROR || error->domain == G_IO_ERROR ||
                           error->domain == G_SPAWN_ERROR || error->domain == G_SPAWN_EXIT_ERROR;
  std::string text = unreachable ? "Couldn't access platform secure storage: "
                                 : "Platform secure storage failure: ";
  text += error->message ? error->message : "unknown error";
  g_error_free(error);
  return text;
}

struct CancellableUnref {
  void operator()(GCancellable* cancellable) const { g_object_unref(cancellable); }
};

struct Cancel {
  GCancellable* cancellable;
  void operator()() const noexcept { g_cancellable_cancel(cancellable); }
};

class SecretServiceStore final : public CredentialStore {
 public:
  // Every operation watches one cancellable, which the stop cancels: one
  // under way ends at once, and later ones fail without waiting.
  explicit SecretServiceStore(std::stop_token stop)
      : cancellable_(g_cancellable_new()),
        cancel_on_stop_(std::move(stop), Cancel{cancellable_.get()}) {}

  Result<std::optional<std::string>, std::string> get(std::string_view service,
                                                      std::string_view account) override {
    const std::string s(service), a(account);
    GError* error = nullptr;
    gchar* secret =
        secret_password_lookup_sync(credential_schema(), cancellable_.get(), &error, "service",
                                    s.c_str(), "account", a.c_str(), nullptr);
    if (error)
      return Err{store_error(error)};
    if (!secret)
      return std::optional<std::string>{};
    std::string text(secret);
    secret_password_free(secret);
    if (!g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) {
      return Err{std::string("Data is not UTF-8 encoded")};
    }
    return std::optional<std::string>{std::move(text)};
  }

  Result<void, std::string> set(std::string_view service, std::string_view account,
                                std::string_view secret) override {
    const std::string s(service), a(account), value(secret);
    const std::string label = s + " " + a;
    GError* error = nullptr;
    secret_password_store_sync(credential_schema(), SECRET_COLLECTION_DEFAULT, label.c_str(),
                               value.c_str(), cancellable_.get(), &error, "service", s.c_str(),
                               "account", a.c_str(), nullptr);
    if (error)
      return Err{store_error(error)};
    return {};
  }

  Result<void, std::string> remove(std::string_view service, std::string_view account) override {
    const std::string s(service), a(account);
    GError* error = nullptr;
    // Answers false when there was nothing to remove, which is success here.
    secret_password_clear_sync(credential_schema(), cancellable_.get(), &error, "service",
                               s.c_str(), "account", a.c_str(), nullptr);
    if (error)
      return Err{store_error(error)};
    return {};
  }

 private:
  // Before the callback that uses it, which goes first.
  const std::unique_ptr<GCancellable, CancellableUnref> cancellable_;
  const std::stop_callback<Cancel> cancel_on_stop_;
};

constexpr ServiceTable<CredentialStore, std::stop_token> kKeyringTable{
    [](std::stop_token stop) -> CredentialStore* {
      return new SecretServiceStore(std::move(stop));
    }};

}  // namespace
}  // namespace marrowin

const marrowin::ModuleEntry* marrowin_module_entry() {
  return marrowin::module_entry<marrowin::kKeyringTable>();
}
